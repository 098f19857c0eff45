#!/usr/bin/python3
"""batch_read.py: what GDAL and ezdxf read from the files of a batch run's
output folder, as one JSON object on standard output.

    batch_read.py FOLDER [--vertices NAME | --geometries]

For each .MIF, .shp and .DXF file under FOLDER (keyed by its path relative
to FOLDER):
- .MIF and .shp (GDAL): "count" features, "messages" what GDAL said while
  reading them, "wkt" the layer's system as WKT2 (or ""), "kinds" the
  geometry type names; with --vertices, for files whose base name is NAME,
  "vertices" every vertex [x, y] in file order; with --geometries, for
  every file, "geometries" one row per feature [type name, parts, vertices,
  area, length, centroid x, centroid y], sorted by centroid, so that two
  writings of the same objects in another order compare equal;
- .DXF (ezdxf): "audit" errors and fixes of the audit, "extmin", "extmax"
  the header's extents (x, y), "bbox" ezdxf.bbox.extents of the model space
  (xmin, ymin, xmax, ymax) or null, "entities" the model space's count.
"""
import json
import os
import sys

import ezdxf
from ezdxf import bbox
from osgeo import gdal, ogr

gdal.UseExceptions()


def vertices(geometry, out):
    if geometry is None:
        return
    if geometry.GetGeometryCount() > 0:
        for i in range(geometry.GetGeometryCount()):
            vertices(geometry.GetGeometryRef(i), out)
        return
    for i in range(geometry.GetPointCount()):
        out.append([geometry.GetX(i), geometry.GetY(i)])


def parts(geometry):
    if geometry.GetGeometryCount() == 0:
        return 1
    return sum(parts(geometry.GetGeometryRef(i)) for i in range(geometry.GetGeometryCount()))


def shape(geometry):
    if geometry is None:
        return ["", 0, 0, 0.0, 0.0, 0.0, 0.0]
    points = []
    vertices(geometry, points)
    centroid = geometry.Centroid()
    dimension = geometry.GetDimension()
    area = geometry.GetArea() if dimension == 2 else 0.0
    length = geometry.Length() if dimension == 1 else geometry.Boundary().Length() if dimension == 2 else 0.0
    return [geometry.GetGeometryName(), parts(geometry), len(points), area, length, centroid.GetX(), centroid.GetY()]


def read_gis(path, want_vertices, want_geometries=False):
    messages = []
    gdal.PushErrorHandler(lambda cls, no, msg: messages.append(msg))
    entry = {"count": 0, "wkt": "", "kinds": []}
    try:
        ds = ogr.Open(path)
        layer = ds.GetLayer(0)
        srs = layer.GetSpatialRef()
        if srs is not None:
            entry["wkt"] = srs.ExportToWkt(["FORMAT=WKT2_2019"])
        kinds = set()
        points = []
        shapes = []
        for feature in layer:
            entry["count"] += 1
            g = feature.GetGeometryRef()
            if g is not None:
                kinds.add(g.GetGeometryName())
                if want_vertices:
                    vertices(g, points)
            if want_geometries:
                shapes.append(shape(g))
        entry["kinds"] = sorted(kinds)
        if want_vertices:
            entry["vertices"] = points
        if want_geometries:
            shapes.sort(key=lambda r: (round(r[5], 2), round(r[6], 2), r[0], round(r[3], 1), round(r[4], 2)))
            entry["geometries"] = shapes
    except Exception as e:  # noqa: BLE001 - reported to the test
        messages.append(str(e))
    gdal.PopErrorHandler()
    entry["messages"] = messages
    return entry


def read_dxf(path):
    try:
        doc = ezdxf.readfile(path)
    except Exception as e:  # noqa: BLE001
        return {"error": str(e)}
    auditor = doc.audit()
    msp = doc.modelspace()
    box = bbox.extents(msp)
    header = doc.header
    entry = {
        "audit": len(auditor.errors) + len(auditor.fixes),
        "entities": len(msp),
        "bbox": [box.extmin.x, box.extmin.y, box.extmax.x, box.extmax.y] if box.has_data else None,
    }
    for key in ("extmin", "extmax"):
        value = header.get("$" + key.upper())
        entry[key] = [value[0], value[1]] if value is not None else None
    return entry


def main():
    folder = sys.argv[1]
    name = None
    geometries = len(sys.argv) > 2 and sys.argv[2] == "--geometries"
    if len(sys.argv) > 3 and sys.argv[2] == "--vertices":
        name = sys.argv[3]
    files = {}
    for root, _dirs, names in os.walk(folder):
        for n in sorted(names):
            path = os.path.join(root, n)
            rel = os.path.relpath(path, folder)
            base, ext = os.path.splitext(n)
            if ext.upper() in (".MIF", ".SHP"):
                files[rel] = read_gis(path, name is not None and base == name, geometries)
            elif ext.upper() == ".DXF":
                files[rel] = read_dxf(path)
    json.dump({"files": files}, sys.stdout)


main()
