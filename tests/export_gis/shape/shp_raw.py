# shp_raw.py: the bytes of every shapefile set under a folder, read with
# struct, as one JSON document:
#
#   shp_raw.py FOLDER
#
#   {"sub/X.shp": {"size": .., "length": .., "shx_size": .., "shx_length": ..,
#                  "code": 9994, "version": 1000, "type": 5, "box": [8 doubles],
#                  "shx_box_same": true, "records": [{"number": 1, "offset": 50,
#                  "length": 98, "type": 5, "box": [4], "parts": [0, 5],
#                  "points": 9, "shx_offset": 50, "shx_length": 98}, ...],
#                  "record_box": [4, union of the records' boxes] or null,
#                  "trailing": bytes after the last record}}
import json
import os
import struct
import sys


def read(path):
    with open(path, "rb") as f:
        return f.read()


def header(data):
    code, = struct.unpack(">i", data[0:4])
    length, = struct.unpack(">i", data[24:28])
    version, kind = struct.unpack("<ii", data[28:36])
    box = list(struct.unpack("<8d", data[36:100]))
    return code, length, version, kind, box


out = {}
folder = sys.argv[1]
for root, _dirs, names in os.walk(folder):
    for name in sorted(names):
        if not name.endswith(".shp"):
            continue
        path = os.path.join(root, name)
        shp = read(path)
        shx = read(path[:-4] + ".shx")
        code, length, version, kind, box = header(shp)
        _, shx_length, _, shx_kind, shx_box = header(shx)
        entry = {"size": len(shp), "length": length, "shx_size": len(shx), "shx_length": shx_length,
                 "code": code, "version": version, "type": kind, "box": box,
                 "shx_box_same": shx_box == box and shx_kind == kind, "records": []}
        position = 100
        union = None
        index = 0
        while position + 8 <= len(shp):
            number, words = struct.unpack(">ii", shp[position:position + 8])
            content = shp[position + 8:position + 8 + 2 * words]
            record = {"number": number, "offset": position // 2, "length": words}
            if 100 + 8 * index + 8 <= len(shx):
                record["shx_offset"], record["shx_length"] = struct.unpack(">ii", shx[100 + 8 * index:108 + 8 * index])
            record["type"], = struct.unpack("<i", content[0:4])
            if record["type"] == 1:
                x, y = struct.unpack("<2d", content[4:20])
                rbox = [x, y, x, y]
            else:
                rbox = list(struct.unpack("<4d", content[4:36]))
                parts, points = struct.unpack("<ii", content[36:44])
                record["parts"] = list(struct.unpack("<%di" % parts, content[44:44 + 4 * parts]))
                record["points"] = points
                record["content_ok"] = len(content) == 44 + 4 * parts + 16 * points
            record["box"] = rbox
            union = rbox if union is None else [min(union[0], rbox[0]), min(union[1], rbox[1]),
                                                max(union[2], rbox[2]), max(union[3], rbox[3])]
            entry["records"].append(record)
            position += 8 + 2 * words
            index += 1
        entry["record_box"] = union
        entry["trailing"] = len(shp) - position
        entry["shx_entries"] = (len(shx) - 100) // 8
        out[os.path.relpath(path, folder)] = entry
json.dump(out, sys.stdout)
