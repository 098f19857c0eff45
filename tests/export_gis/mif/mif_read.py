# mif_read.py: what GDAL reads from the MIF/MID pairs under a folder (and,
# when given, from an EDIGEO exchange), as one JSON document, so that a test
# runs GDAL once for a whole export:
#
#   mif_read.py FOLDER [--thf THF] [--ref SRS] [--wkt] [--full PREFIX] [--ext SHP]
#
#   {"files": {"sub/X.MIF": {"messages": [...], "srs": {...}, "fields": [[name, type], ...],
#              "features": [feature, ...]}, ...},
#    "exchange": {"LAYER": [feature, ...], ...},   (with --thf)
#    "refs": {"EPSG:27562": {...}, ...}}          (with --ref, SRSs GDAL knows;
#                                                   "ref" is the first of them)
#
# messages: every warning and error GDAL raised while opening the file and
# reading all its features (what "ogrinfo -ro -al -q" would print on stderr).
# feature: {"geom": "POLYGON" ..., "fields": {name: text}, "style": ..., and by
# kind: surfaces "area", "polygons", "interior", "valid", "degenerate"; lines "parts",
# "key" (the sorted distinct vertices, "x y" with 3 decimals); points "x",
# "y"; "wkt" with --wkt}. With --full, only the files whose path (relative to
# the folder) starts with PREFIX list their features; the others give their
# messages, fields, srs and "count" alone. With --ext SHP the files read are
# the shapefiles (unclosed rings are then errors, OGR_GEOMETRY_ACCEPT_UNCLOSED_RING
# NO), null fields are left out of "fields", each file tells "same" (for each
# --ref, whether its .prj is that SRS), "dbf_rows" and its .cpg text "cpg".
import json
import os
import sys

from osgeo import gdal, ogr, osr

gdal.UseExceptions()

messages = []


def handler(err_class, err_no, text):
    if err_class >= gdal.CE_Warning:
        messages.append("ERROR %d: %s" % (err_no, text) if err_class >= gdal.CE_Failure else "Warning %d: %s" % (err_no, text))


def vertex_key(geometry):
    points = set()

    def walk(g):
        if g.GetGeometryCount() > 0:
            for i in range(g.GetGeometryCount()):
                walk(g.GetGeometryRef(i))
        else:
            for i in range(g.GetPointCount()):
                points.add("%.3f %.3f" % (g.GetX(i), g.GetY(i)))

    walk(geometry)
    return ";".join(sorted(points))


def polygons_of(geometry):
    name = geometry.GetGeometryName()
    if name == "POLYGON":
        return [geometry]
    if name == "MULTIPOLYGON":
        return [geometry.GetGeometryRef(i) for i in range(geometry.GetGeometryCount())]
    return []


def describe(feature, definition, wkt):
    names = [definition.GetFieldDefn(i).GetName() for i in range(definition.GetFieldCount())]
    present = feature.IsFieldSetAndNotNull if shapefiles else feature.IsFieldSet
    item = {"fields": {n: feature.GetFieldAsString(n) for n in names if present(n)},
            "style": feature.GetStyleString() or ""}
    geometry = feature.GetGeometryRef()
    if geometry is None:
        item["geom"] = ""
        return item
    name = geometry.GetGeometryName()
    item["geom"] = name
    if wkt:
        item["wkt"] = geometry.ExportToWkt()
    if name in ("POLYGON", "MULTIPOLYGON"):
        parts = polygons_of(geometry)
        item["area"] = geometry.GetArea()
        item["polygons"] = len(parts)
        item["interior"] = sum(p.GetGeometryCount() - 1 for p in parts)
        # No ring of 3 distinct vertices: a surface a MIF Region cannot hold.
        rings = [p.GetGeometryRef(i) for p in parts for i in range(p.GetGeometryCount())]
        item["degenerate"] = all(len({"%.3f %.3f" % (r.GetX(i), r.GetY(i)) for i in range(r.GetPointCount())}) < 3
                                 for r in rings)
        # What GEOS says of an invalid ring is no message of the reading.
        gdal.PushErrorHandler("CPLQuietErrorHandler")
        item["valid"] = bool(geometry.IsValid())
        gdal.PopErrorHandler()
    elif name in ("LINESTRING", "MULTILINESTRING"):
        item["parts"] = geometry.GetGeometryCount() if name == "MULTILINESTRING" else 1
        item["key"] = vertex_key(geometry)
    elif name == "POINT":
        item["x"] = geometry.GetX()
        item["y"] = geometry.GetY()
    return item


def srs_summary(srs):
    if srs is None:
        return {}
    srs = srs.Clone()
    summary = {"auth": (srs.GetAuthorityName(None) or "") + ":" + (srs.GetAuthorityCode(None) or ""),
               "geographic": bool(srs.IsGeographic()),
               "projection": srs.GetAttrValue("PROJECTION") or "",
               "a": srs.GetSemiMajor(), "rf": srs.GetInvFlattening(),
               "pm": float(srs.GetAttrValue("PRIMEM", 1) or 0),
               "params": {}}
    for p in ("latitude_of_origin", "central_meridian", "scale_factor", "false_easting", "false_northing",
              "standard_parallel_1", "standard_parallel_2"):
        summary["params"][p] = srs.GetNormProjParm(p, -1e300)
    # Points projected from the system's own geographic coordinates (degrees
    # from its own prime meridian, no datum shift): one degree around the
    # origin.
    summary["sample"] = []
    if not srs.IsGeographic():
        geographic = srs.CloneGeogCS()
        for s in (srs, geographic):
            s.SetAxisMappingStrategy(osr.OAMS_TRADITIONAL_GIS_ORDER)
        per_degree = 0.017453292519943295 / geographic.GetAngularUnits()
        forward = osr.CoordinateTransformation(geographic, srs)
        lat0 = summary["params"]["latitude_of_origin"]
        lon0 = summary["params"]["central_meridian"]
        for dlon in (-1.0, 0.0, 1.5):
            for dlat in (-1.0, 0.0, 1.0):
                x, y, _ = forward.TransformPoint((lon0 + dlon) * per_degree, (lat0 + dlat) * per_degree)
                summary["sample"].append([x, y])
    matches = srs.FindMatches()
    summary["matches"] = ["%s:%s" % (m[0].GetAuthorityName(None), m[0].GetAuthorityCode(None)) for m in matches if m[1] >= 70]
    return summary


def read_layer(layer, wkt):
    definition = layer.GetLayerDefn()
    return [describe(f, definition, wkt) for f in layer]


args = sys.argv[1:]
folder = args[0]
thf = args[args.index("--thf") + 1] if "--thf" in args else None
refs = [args[i + 1] for i, a in enumerate(args) if a == "--ref"]
wkt = "--wkt" in args
full = args[args.index("--full") + 1] if "--full" in args else ""
extension = "." + (args[args.index("--ext") + 1] if "--ext" in args else "MIF").upper()
shapefiles = extension == ".SHP"
if shapefiles:
    gdal.SetConfigOption("OGR_GEOMETRY_ACCEPT_UNCLOSED_RING", "NO")

out = {"files": {}}
for root, _dirs, names in os.walk(folder):
    for name in sorted(names):
        if not name.upper().endswith(extension):
            continue
        path = os.path.join(root, name)
        messages = []
        gdal.PushErrorHandler(handler)
        entry = {"messages": messages, "features": [], "fields": [], "srs": {}}
        try:
            dataset = gdal.OpenEx(path, gdal.OF_VECTOR | gdal.OF_READONLY)
            layer = dataset.GetLayer(0)
            definition = layer.GetLayerDefn()
            entry["fields"] = [[definition.GetFieldDefn(i).GetName(), definition.GetFieldDefn(i).GetTypeName()]
                               for i in range(definition.GetFieldCount())]
            entry["srs"] = srs_summary(layer.GetSpatialRef())
            relative = os.path.relpath(path, folder)
            if relative.startswith(full):
                entry["features"] = read_layer(layer, wkt)
                entry["count"] = len(entry["features"])
            else:
                entry["count"] = sum(1 for _ in layer)
            if shapefiles:
                srs = layer.GetSpatialRef()
                entry["same"] = {}
                for ref in refs:
                    other = osr.SpatialReference()
                    other.SetFromUserInput(ref)
                    entry["same"][ref] = bool(srs is not None and srs.IsSame(other, ["IGNORE_DATA_AXIS_TO_SRS_AXIS_MAPPING=YES"]))
                base = path[:-4]
                table = ogr.Open(base + ".dbf")
                entry["dbf_rows"] = table.GetLayer(0).GetFeatureCount() if table else -1
                table = None
                entry["cpg"] = open(base + ".cpg").read() if os.path.exists(base + ".cpg") else None
            dataset = None
        except Exception as error:  # an error GDAL raised as an exception
            messages.append("EXCEPTION: %s" % error)
        gdal.PopErrorHandler()
        out["files"][os.path.relpath(path, folder)] = entry

if thf:
    dataset = ogr.Open(thf)
    out["exchange"] = {layer.GetName(): read_layer(layer, False) for layer in dataset}
out["refs"] = {}
for ref in refs:
    srs = osr.SpatialReference()
    srs.SetFromUserInput(ref)
    out["refs"][ref] = srs_summary(srs)
if refs:
    out["ref"] = out["refs"][refs[0]]
json.dump(out, sys.stdout)
