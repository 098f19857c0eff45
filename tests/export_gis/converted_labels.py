# converted_labels.py: the labels of a sheet's exports, read back by
# independent readers (GDAL for MIF/MID and shapefiles, ezdxf for DXF), set
# beside the labels GDAL reads from the sheet itself:
#
#   converted_labels.py THF SHEET_SRS NAME=FORMAT:PATH:SRS ...
#
# FORMAT is "mif" (every .MIF under the folder PATH), "shp" (every .shp under
# PATH with a TEXTE field) or "dxf" (the file PATH); SRS is the system the
# export is written in ("EPSG:4326" for longitude and latitude). Each label
# of an export is brought into SHEET_SRS and matched with the nearest label
# of the sheet that has its text (blanks around it aside) and that no other
# label of the export took; its size (the MIF label's size, the
# shapefile's HAUT, the DXF text's height) is measured on the ground, in
# metres, from its point along the label's upright direction. Prints
#
#   {"sheet": n, "exports": {NAME: {"labels": n, "unmatched": [text, ...],
#     "outside": ["text offset size", ...], "worst": metres, "worst_text": t,
#     "sizes": {"sheet label index": metres, ...}}}}
#
# "outside" lists the labels farther from their sheet label than that
# label's own height (HEI).
import json
import math
import os
import re
import sys

from osgeo import gdal, ogr, osr

gdal.UseExceptions()
gdal.PushErrorHandler("CPLQuietErrorHandler")


def srs_of(text):
    srs = osr.SpatialReference()
    srs.SetFromUserInput(text)
    srs.SetAxisMappingStrategy(osr.OAMS_TRADITIONAL_GIS_ORDER)
    return srs


def files_under(folder, extension):
    for root, _, names in os.walk(folder):
        for name in sorted(names):
            if name.lower().endswith(extension):
                yield os.path.join(root, name)


def sheet_labels(thf):
    labels = []
    source = ogr.Open(thf)
    for i in range(source.GetLayerCount()):
        layer = source.GetLayer(i)
        if not layer.GetName().endswith("_LABEL"):
            continue
        for f in layer:
            g = f.GetGeometryRef()
            labels.append({"text": f.GetField("OGR_ATR_VAL") or "", "x": g.GetX(), "y": g.GetY(),
                           "height": f.GetField("HEI") or 0.0})
    return labels


STYLE_TEXT = re.compile(r't:"((?:[^"\\]|\\.)*)"')
STYLE_SIZE = re.compile(r's:([-0-9.eE+]+)g')
STYLE_ANGLE = re.compile(r'a:([-0-9.eE+]+)')


def mif_labels(folder):
    for path in files_under(folder, ".mif"):
        source = ogr.Open(path)
        layer = source.GetLayer(0)
        for f in layer:
            style = f.GetStyleString() or ""
            if not style.startswith("LABEL("):
                continue
            text = STYLE_TEXT.search(style)
            size = STYLE_SIZE.search(style)
            angle = STYLE_ANGLE.search(style)
            g = f.GetGeometryRef()
            yield {"text": text.group(1).replace('\\"', '"') if text else "", "x": g.GetX(), "y": g.GetY(),
                   "size": float(size.group(1)) if size else 0.0, "angle": float(angle.group(1)) if angle else 0.0}


def shp_labels(folder):
    for path in files_under(folder, ".shp"):
        source = ogr.Open(path)
        layer = source.GetLayer(0)
        names = [layer.GetLayerDefn().GetFieldDefn(i).GetName() for i in range(layer.GetLayerDefn().GetFieldCount())]
        if "TEXTE" not in names or "HAUT" not in names:
            continue
        for f in layer:
            g = f.GetGeometryRef()
            yield {"text": f.GetField("TEXTE") or "", "x": g.GetX(), "y": g.GetY(), "size": f.GetField("HAUT") or 0.0,
                   "angle": f.GetField("ANGLE") or 0.0}


def dxf_labels(path):
    import ezdxf
    from ezdxf.lldxf.encoding import decode_dxf_unicode
    doc = ezdxf.readfile(path)
    for t in doc.modelspace().query("TEXT"):
        aligned = (t.dxf.halign, t.dxf.valign) != (0, 0) and t.dxf.hasattr("align_point")
        point = t.dxf.align_point if aligned else t.dxf.insert
        x, y = point.x, point.y
        yield {"text": decode_dxf_unicode(t.dxf.text), "x": x, "y": y, "size": t.dxf.height,
               "angle": t.dxf.rotation}


def main():
    thf, sheet_srs = sys.argv[1], srs_of(sys.argv[2])
    sheet = sheet_labels(thf)
    by_text = {}
    for index, label in enumerate(sheet):
        # dBASE readers drop a text's leading and trailing blanks.
        by_text.setdefault(label["text"].strip(), []).append(index)
    result = {"sheet": len(sheet), "exports": {}}
    for argument in sys.argv[3:]:
        name, what = argument.split("=", 1)
        kind, rest = what.split(":", 1)
        path, srs = rest.rsplit(":", 2)[0], ":".join(rest.rsplit(":", 2)[1:])
        to_sheet = osr.CoordinateTransformation(srs_of(srs), sheet_srs)
        read = {"mif": mif_labels, "shp": shp_labels, "dxf": dxf_labels}[kind](path)
        out = {"labels": 0, "unmatched": [], "outside": [], "worst": 0.0, "worst_text": "", "sizes": {}}
        for label in read:
            out["labels"] += 1
            x, y, _ = to_sheet.TransformPoint(label["x"], label["y"])
            a = math.radians(label["angle"])
            tx, ty, _ = to_sheet.TransformPoint(label["x"] - math.sin(a) * label["size"],
                                                label["y"] + math.cos(a) * label["size"])
            candidates = by_text.get(label["text"].strip(), [])
            if not candidates:
                out["unmatched"].append(label["text"])
                continue
            # A sheet may hold the same label twice at one place: each
            # label of the export takes one not taken yet.
            free = [i for i in candidates if str(i) not in out["sizes"]] or candidates
            index = min(free, key=lambda i: math.hypot(sheet[i]["x"] - x, sheet[i]["y"] - y))
            offset = math.hypot(sheet[index]["x"] - x, sheet[index]["y"] - y)
            out["sizes"][str(index)] = math.hypot(tx - x, ty - y)
            if offset > out["worst"]:
                out["worst"], out["worst_text"] = offset, label["text"]
            if offset > sheet[index]["height"]:
                out["outside"].append("%s %.3f %.3f" % (label["text"], offset, sheet[index]["height"]))
        result["exports"][name] = out
    print(json.dumps(result))


main()
