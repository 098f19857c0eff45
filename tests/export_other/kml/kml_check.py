#!/usr/bin/python3
"""What a KML document holds, read with xml.etree: for each file given, a JSON
object with the style ids, the styleUrl targets that no style defines, the
placemarks per folder, every coordinate pair (longitude, latitude) and the
box they span, and the pairs that do not have exactly two values."""
import json
import sys
import xml.etree.ElementTree as ET

NS = '{http://www.opengis.net/kml/2.2}'


def read(path):
    root = ET.parse(path).getroot()
    ids = sorted(s.get('id') for s in root.iter(NS + 'Style'))
    urls = sorted({u.text[1:] for u in root.iter(NS + 'styleUrl') if u.text and u.text.startswith('#')})
    folders = {}
    for folder in root.iter(NS + 'Folder'):
        name = folder.findtext(NS + 'name') or ''
        folders[name] = folders.get(name, 0) + len(folder.findall(NS + 'Placemark'))
    pairs, odd = [], 0
    for c in root.iter(NS + 'coordinates'):
        for word in (c.text or '').split():
            values = word.split(',')
            if len(values) != 2:
                odd += 1
                continue
            pairs.append([float(values[0]), float(values[1])])
    box = [min(p[0] for p in pairs), min(p[1] for p in pairs),
           max(p[0] for p in pairs), max(p[1] for p in pairs)] if pairs else []
    return {'styles': ids, 'undefined': [u for u in urls if u not in ids], 'folders': folders,
            'pairs': pairs, 'box': box, 'odd': odd}


out = {}
for path in sys.argv[1:]:
    try:
        out[path] = read(path)
    except Exception as e:  # a file that does not parse is reported, not fatal
        out[path] = {'error': str(e)}
print(json.dumps(out))
