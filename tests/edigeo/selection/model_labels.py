#!/usr/bin/python3
# model_labels.py: the distinct dictionary labels of the object entries of an
# exchange's conceptual model, read straight from the .SCD and .DIC text (an
# independent count for the import filter's table). Prints the number of
# object entries, then one label per line, sorted.
#
#   model_labels.py <exchange>.SCD <exchange>.DIC
import re
import sys


def records(path):
    with open(path, encoding="latin-1") as f:
        for raw in f:
            m = re.match(r"^([A-Z]{3})[A-Z]{2}\d\d:(.*)$", raw.rstrip("\r\n"))
            if m:
                yield m.group(1), m.group(2)


labels, rid = {}, None
for code, value in records(sys.argv[2]):
    if code == "RID":
        rid = value
    elif code == "LAB":
        labels[rid] = value

objects, kind = [], None
for code, value in records(sys.argv[1]):
    if code == "RTY":
        kind = value
    elif code == "DIP" and kind == "OBJ":
        objects.append(value.split(";")[3])

print(len(objects))
for label in sorted({labels[o] for o in objects}):
    print(label)
