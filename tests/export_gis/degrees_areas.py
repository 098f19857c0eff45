# degrees_areas.py: one export of a sheet in metres and one of the same
# sheet converted to longitude and latitude, read by GDAL side by side:
#
#   degrees_areas.py METRES_FOLDER DEGREES_FOLDER
#
#   {"mif": {"X.MIF": {"metres": n, "degrees": n, "reprojected_area": a, "area": a}, ...},
#    "sql": {"table": {...the same...}, ...}}
#
# Every .MIF under METRES_FOLDER is reprojected by GDAL to EPSG:4326 (what
# "ogr2ogr -t_srs EPSG:4326" does) and its surfaces measured; the .MIF of the
# same name under DEGREES_FOLDER is measured as written. The .sql scripts are
# read line by line: the geometry text of each INSERT, per table, metres ones
# reprojected from the SRID they name to EPSG:4326. Counts are objects
# (features, INSERT lines); areas are sums of absolute areas in square degrees.
import json
import os
import re
import sys

from osgeo import gdal, ogr, osr

gdal.UseExceptions()
gdal.PushErrorHandler("CPLQuietErrorHandler")


def files_under(folder, extension):
    found = {}
    for root, _, names in os.walk(folder):
        for name in names:
            if name.lower().endswith(extension):
                path = os.path.join(root, name)
                found[os.path.relpath(path, folder)] = path
    return found


def measure(layer):
    count, area = 0, 0.0
    for feature in layer:
        count += 1
        geometry = feature.GetGeometryRef()
        if geometry is not None and geometry.GetDimension() == 2:
            area += abs(geometry.GetArea())
    return count, area


def mif_side(metres, degrees):
    result = {}
    for name, path in files_under(metres, ".mif").items():
        entry = {}
        source = gdal.OpenEx(path, gdal.OF_VECTOR)
        reprojected = gdal.VectorTranslate("", source, format="Memory", dstSRS="EPSG:4326")
        entry["metres"], entry["reprojected_area"] = measure(reprojected.GetLayer(0))
        other = os.path.join(degrees, name)
        if os.path.exists(other):
            written = gdal.OpenEx(other, gdal.OF_VECTOR)
            entry["degrees"], entry["area"] = measure(written.GetLayer(0))
        result[name] = entry
    return result


INSERT = re.compile(r'^INSERT INTO ("?[^" ]+"?)')


def sql_geometries(folder):
    tables = {}
    for path in files_under(folder, ".sql").values():
        with open(path, encoding="latin-1") as script:
            for line in script:
                match = INSERT.match(line)
                at = line.rfind("FromText('")
                if not match or at < 0:
                    continue
                rest = line[at + len("FromText('"):]
                wkt, _, tail = rest.partition("'")
                srid = int(re.match(r"\s*,\s*(-?\d+)", tail).group(1))
                tables.setdefault(match.group(1).strip('"'), []).append((wkt, srid))
    return tables


def sql_side(metres, degrees):
    wgs84 = osr.SpatialReference()
    wgs84.ImportFromEPSG(4326)
    wgs84.SetAxisMappingStrategy(osr.OAMS_TRADITIONAL_GIS_ORDER)
    transforms = {}

    def to_wgs84(srid):
        if srid not in transforms:
            source = osr.SpatialReference()
            source.ImportFromEPSG(srid)
            source.SetAxisMappingStrategy(osr.OAMS_TRADITIONAL_GIS_ORDER)
            transforms[srid] = osr.CoordinateTransformation(source, wgs84)
        return transforms[srid]

    result = {}
    written = sql_geometries(degrees)
    for table, rows in sql_geometries(metres).items():
        entry = {"metres": len(rows), "reprojected_area": 0.0}
        for wkt, srid in rows:
            geometry = ogr.CreateGeometryFromWkt(wkt)
            geometry.Transform(to_wgs84(srid))
            if geometry.GetDimension() == 2:
                entry["reprojected_area"] += abs(geometry.GetArea())
        entry["degrees"] = len(written.get(table, []))
        entry["area"] = 0.0
        for wkt, _ in written.get(table, []):
            geometry = ogr.CreateGeometryFromWkt(wkt)
            if geometry is not None and geometry.GetDimension() == 2:
                entry["area"] += abs(geometry.GetArea())
        result[table] = entry
    return result


metres, degrees = sys.argv[1], sys.argv[2]
json.dump({"mif": mif_side(metres, degrees), "sql": sql_side(metres, degrees)}, sys.stdout)
