# ogr_objects.py: what GDAL/OGR reads from an EDIGEO exchange, feature by
# feature, as one JSON document for the drawing tests:
#   {"LAYER": [{"rid": ..., "fields": {...}, "geometry": ...}, ...], ...}
# geometry is one of
#   {"kind": "P", "x": x, "y": y}
#   {"kind": "L", "parts": [[[x, y], ...], ...]}
#   {"kind": "S", "area": a, "polygons": [[ring, ring, ...], ...]}
#      (a ring is a list of [x, y], closing vertex included; the first ring
#      of each polygon is its outer ring)
# Only the fields the tests compare are kept.
import json
import sys

from osgeo import gdal, ogr

gdal.UseExceptions()

FIELDS = ("IDU", "SUPF", "INDP", "TEX", "OGR_ATR_VAL", "OGR_OBJ_LNK", "OGR_OBJ_LNK_LAYER", "OGR_ANGLE")


def points(line):
    return [[line.GetX(i), line.GetY(i)] for i in range(line.GetPointCount())]


def polygons(geometry):
    name = geometry.GetGeometryName()
    if name == "POLYGON":
        return [[points(geometry.GetGeometryRef(i)) for i in range(geometry.GetGeometryCount())]]
    if name == "MULTIPOLYGON":
        result = []
        for p in range(geometry.GetGeometryCount()):
            result += polygons(geometry.GetGeometryRef(p))
        return result
    return []


def lines(geometry):
    name = geometry.GetGeometryName()
    if name == "LINESTRING":
        return [points(geometry)]
    if name == "MULTILINESTRING":
        return [points(geometry.GetGeometryRef(i)) for i in range(geometry.GetGeometryCount())]
    return []


dataset = ogr.Open(sys.argv[1])
out = {}
for layer in dataset:
    features = []
    definition = layer.GetLayerDefn()
    names = [definition.GetFieldDefn(i).GetName() for i in range(definition.GetFieldCount())]
    for feature in layer:
        item = {"rid": feature.GetField("OBJECT_RID") if "OBJECT_RID" in names else "",
                "fields": {n: feature.GetFieldAsString(n) for n in FIELDS if n in names and feature.IsFieldSet(n)}}
        geometry = feature.GetGeometryRef()
        if geometry is None:
            item["geometry"] = None
        elif geometry.GetGeometryName() == "POINT":
            item["geometry"] = {"kind": "P", "x": geometry.GetX(), "y": geometry.GetY()}
        elif geometry.GetGeometryName() in ("POLYGON", "MULTIPOLYGON"):
            item["geometry"] = {"kind": "S", "area": geometry.GetArea(), "polygons": polygons(geometry)}
        else:
            item["geometry"] = {"kind": "L", "parts": lines(geometry)}
        features.append(item)
    out[layer.GetName()] = features
json.dump(out, sys.stdout)
