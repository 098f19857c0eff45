#!/usr/bin/python3
"""dxf_read.py: what two independent readers find in DXF files, as one JSON
object on standard output (one process for a whole list of files).

    dxf_read.py [--ogr] [--entities] FILE...

For each file (keyed by its path as given):
- "audit": the number of errors and fixes of ezdxf's audit (0 for a sound
  file), "audit_messages": their texts;
- "layers": the layer table's names, in the file's order; "layer_colors":
  {layer: colour index (negative for a layer that is off)};
- "extmin", "extmax": the header's $EXTMIN and $EXTMAX (x, y), or null;
- "bbox": ezdxf.bbox.extents of the model space (xmin, ymin, xmax, ymax), or
  null when it holds nothing; "span": the extents of every vertex and
  insertion point of the model space's entities;
- "counts": {layer: {dxftype: n}} of the model space;
- with --entities, "entities": the model space in file order, each one
  {"t": type, "l": layer} with, for LWPOLYLINE and POLYLINE, "c" closed,
  "v" the vertices [[x, y], ...] and "a" the shoelace area of a closed one;
  for TEXT, "s" text, "h" height, "r" rotation (degrees), "x", "y" the
  insertion point; for INSERT, "n" block name, "x", "y", "r"; for POINT,
  "x", "y"; for HATCH, "s" solid fill (1 or 0), "p" pattern name, "g" the
  pattern lines' angles, "n" the number of paths and "hv" the vertices of
  the first polyline path; every entity's "k" colour index (256 ByLayer);
- with --ogr, "ogr": {layer: n}, GDAL's answer to
  SELECT Layer, COUNT(*) FROM entities GROUP BY Layer (SQLite dialect), and
  "ogr_messages": what GDAL said meanwhile.
A file that cannot be read gives {"error": text}.
"""
import json
import sys

import ezdxf
from ezdxf import bbox


def shoelace(points):
    # Relative to the first vertex: Lambert coordinates are millions of
    # metres, and their products would drown the area's last digits.
    x0, y0 = points[0]
    s = 0.0
    for i in range(len(points)):
        x1, y1 = points[i][0] - x0, points[i][1] - y0
        x2, y2 = points[(i + 1) % len(points)][0] - x0, points[(i + 1) % len(points)][1] - y0
        s += x1 * y2 - x2 * y1
    return abs(s) / 2.0


def vertices_of(e):
    t = e.dxftype()
    if t == "LWPOLYLINE":
        return [[p[0], p[1]] for p in e.get_points("xy")], bool(e.closed)
    if t == "POLYLINE":
        return [[v.dxf.location.x, v.dxf.location.y] for v in e.vertices], bool(e.is_closed)
    return None, False


def point_of(e):
    t = e.dxftype()
    if t in ("TEXT", "INSERT", "MTEXT"):
        p = e.dxf.insert
        return [p.x, p.y]
    if t == "POINT":
        p = e.dxf.location
        return [p.x, p.y]
    return None


def file_layers(path):
    """The layer table's names as the file holds them (ezdxf adds the
    layers it requires, "Defpoints", to what it loads)."""
    from ezdxf.lldxf.tagger import ascii_tags_loader

    names = []
    table = None
    record = False
    with open(path, "rt", encoding="utf-8", errors="replace") as stream:
        for code, value in ascii_tags_loader(stream):
            if code == 0:
                record = table == "LAYER" and value == "LAYER"
                if value == "ENDTAB":
                    table = None
            elif code == 2 and table is None and value == "LAYER":
                table = "LAYER"
            elif code == 2 and record:
                names.append(value)
                record = False
            if code == 0 and value == "ENDSEC" and names:
                break
    return names


def read(path, with_ogr, with_entities):
    out = {}
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    out["audit"] = len(auditor.errors) + len(auditor.fixes)
    out["audit_messages"] = [str(m) for m in list(auditor.errors) + list(auditor.fixes)]
    out["layers"] = file_layers(path)
    out["layer_colors"] = {layer.dxf.name: layer.dxf.color for layer in doc.layers}
    for key in ("$EXTMIN", "$EXTMAX"):
        value = doc.header.get(key)
        out[key[1:].lower()] = None if value is None else [value[0], value[1]]
    msp = doc.modelspace()
    box = bbox.extents(msp)
    out["bbox"] = [box.extmin.x, box.extmin.y, box.extmax.x, box.extmax.y] if box.has_data else None
    counts = {}
    span = None
    entities = []
    for e in msp:
        t = e.dxftype()
        layer = e.dxf.layer
        counts.setdefault(layer, {})
        counts[layer][t] = counts[layer].get(t, 0) + 1
        record = {"t": t, "l": layer, "k": e.dxf.color}
        if t == "HATCH":
            record["s"] = e.dxf.solid_fill
            record["p"] = e.dxf.pattern_name
            record["g"] = [line.angle for line in e.pattern.lines] if e.pattern else []
            record["n"] = len(e.paths)
            first = e.paths[0] if len(e.paths) else None
            record["hv"] = [[v[0], v[1]] for v in first.vertices] if first is not None and hasattr(first, "vertices") else []
        points, closed = vertices_of(e)
        p = point_of(e)
        if points is not None:
            record["c"] = closed
            record["v"] = points
            if closed:
                record["a"] = shoelace(points)
        elif p is not None:
            points = [p]
            record["x"], record["y"] = p
            if t == "TEXT":
                record["s"] = e.dxf.text
                record["h"] = e.dxf.height
                record["r"] = e.dxf.rotation
            elif t == "INSERT":
                record["n"] = e.dxf.name
                record["r"] = e.dxf.rotation
        for x, y in points or []:
            if span is None:
                span = [x, y, x, y]
            else:
                span = [min(span[0], x), min(span[1], y), max(span[2], x), max(span[3], y)]
        if with_entities:
            entities.append(record)
    out["counts"] = counts
    out["span"] = span
    if with_entities:
        out["entities"] = entities
    if with_ogr:
        from osgeo import gdal

        messages = []
        gdal.PushErrorHandler(lambda level, number, text: messages.append(text))
        ds = gdal.OpenEx(path, gdal.OF_VECTOR)
        ogr_counts = {}
        if ds is not None:
            result = ds.ExecuteSQL("SELECT Layer, COUNT(*) AS n FROM entities GROUP BY Layer", dialect="SQLite")
            if result is not None:
                for feature in result:
                    ogr_counts[feature.GetField(0) or ""] = feature.GetField(1)
                ds.ReleaseResultSet(result)
        gdal.PopErrorHandler()
        out["ogr"] = ogr_counts
        out["ogr_messages"] = messages
    return out


def main(argv):
    with_ogr = "--ogr" in argv
    with_entities = "--entities" in argv
    files = [a for a in argv if not a.startswith("--")]
    result = {}
    for path in files:
        try:
            result[path] = read(path, with_ogr, with_entities)
        except Exception as error:  # a file the readers refuse is a result too
            result[path] = {"error": "%s: %s" % (type(error).__name__, error)}
    json.dump(result, sys.stdout)


if __name__ == "__main__":
    main(sys.argv[1:])
