# ogr_geometry.py: what GDAL/OGR reads from an EDIGEO exchange, one line per
# feature: layer, geometry kind and a signature of its geometry, in the form
# the intermediate-file tests compute from our files.
#   P x y                         a point
#   L n digest                    a line: n distinct vertices, digest of them
#   S k c1,c2,.. digest           a surface: k rings, vertex counts of the
#                                 rings sorted, digest of the distinct vertices
# Coordinates are written with three decimals; the digest is the MD5 of the
# sorted distinct "x y" texts joined by ";".
import hashlib
import sys

from osgeo import gdal, ogr

gdal.SetConfigOption("OGR_EDIGEO_CREATE_LABEL_LAYERS", "NO")
gdal.UseExceptions()


def text(x, y):
    return "%.3f %.3f" % (x, y)


def digest(points):
    return hashlib.md5(";".join(sorted(points)).encode()).hexdigest()


def rings_of(geometry):
    name = geometry.GetGeometryName()
    if name == "POLYGON":
        return [geometry.GetGeometryRef(i) for i in range(geometry.GetGeometryCount())]
    if name == "MULTIPOLYGON":
        rings = []
        for p in range(geometry.GetGeometryCount()):
            rings += rings_of(geometry.GetGeometryRef(p))
        return rings
    return []


def lines_of(geometry):
    name = geometry.GetGeometryName()
    if name == "LINESTRING":
        return [geometry]
    if name == "MULTILINESTRING":
        return [geometry.GetGeometryRef(i) for i in range(geometry.GetGeometryCount())]
    return []


dataset = ogr.Open(sys.argv[1])
out = sys.stdout
for layer in dataset:
    for feature in layer:
        geometry = feature.GetGeometryRef()
        if geometry is None:
            out.write("%s\tNONE\t\n" % layer.GetName())
            continue
        name = geometry.GetGeometryName()
        if name == "POINT":
            out.write("%s\tP\t%s\n" % (layer.GetName(), text(geometry.GetX(), geometry.GetY())))
            continue
        rings = rings_of(geometry)
        if rings:
            points = set()
            counts = []
            for ring in rings:
                counts.append(ring.GetPointCount())
                for i in range(ring.GetPointCount()):
                    points.add(text(ring.GetX(i), ring.GetY(i)))
            out.write("%s\tS\t%d %s %s\n" % (layer.GetName(), len(rings), ",".join(str(c) for c in sorted(counts)),
                                            digest(points)))
            continue
        points = set()
        for line in lines_of(geometry):
            for i in range(line.GetPointCount()):
                points.add(text(line.GetX(i), line.GetY(i)))
        out.write("%s\tL\t%d %s\n" % (layer.GetName(), len(points), digest(points)))
