#!/usr/bin/env python3
"""make_seeds.py: makes the frame exchange (fuzz/frame/) and the seed corpora
(fuzz/seeds/<target>/) of the fuzz targets from the shared exchanges, the
program's data/ seeds and the fixtures of the tests. Run from anywhere; the
results are kept in the sources, so it runs again only when they change."""
import io
import pathlib
import re
import tarfile

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent
EXCHANGES = (ROOT / ".." / "shared" / "testdata" / "edigeo").resolve()
SEEDS = HERE / "seeds"
MAX = 60000  # below the targets' -max_len


def records(data: bytes):
    """The blocks of a member, each from an RTY line to the next."""
    parts = re.split(rb"(?m)^(?=RTY)", data)
    return parts[0], parts[1:]


def trimmed(data: bytes, limit: int = MAX) -> bytes:
    """A member cut after its last whole record below limit, ended as a member."""
    if len(data) <= limit:
        return data
    head, blocks = records(data)
    out = head
    for block in blocks:
        if len(out) + len(block) > limit - 16:
            break
        out += block
    return out + b"EOMT 00:\r\n"


def put(target: str, name: str, data: bytes):
    folder = SEEDS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


def folder_exchanges():
    for folder in sorted(EXCHANGES.iterdir()):
        if folder.is_dir() and list(folder.glob("*.THF")):
            yield folder


def frame():
    """EDAB01 with one small vector member (T2 as T1) and a short QAL."""
    source = EXCHANGES / "geotools-EDAB01"
    out = HERE / "frame"
    out.mkdir(exist_ok=True)
    thf = (source / "E000AB01.THF").read_bytes()
    thf = re.sub(rb"GDCSN01:4\r?\n(.|\n)*?(?=\r?\n\r?\nEOMT|\r?\nEOMT)",
                 b"GDCSN01:1\r\nGDNSA02:T1\r\nGDISA07:SeTOP_1", thf)
    (out / "E000AB01.THF").write_bytes(thf)
    for ext in ("DIC", "SCD", "GEN", "GEO"):
        (out / f"EDAB01SE.{ext}").write_bytes((source / f"EDAB01SE.{ext}").read_bytes())
    (out / "EDAB01SE.QAL").write_bytes(trimmed((source / "EDAB01SE.QAL").read_bytes(), 4000))
    (out / "EDAB01T1.VEC").write_bytes((source / "EDAB01T2.VEC").read_bytes())
    return out


def edigeo_seeds(frame_dir):
    # Each member once, the reading modes taken in turn.
    turn = 0
    for folder in folder_exchanges():
        tag = folder.name.split("-")[-1]
        for member in sorted(folder.iterdir()):
            kind = member.suffix[1:].lower()
            data = trimmed(member.read_bytes(), 20000 if kind == "vec" else MAX)
            mode = "123"[turn % 3]
            turn += 1
            put(f"edigeo_{kind}", f"{tag}-{member.stem}-{mode}", mode.encode() + data)
    # Whole exchanges: the frame, and each folder exchange cut small.
    def whole(members):
        return b"".join(b"@@" + name.encode() + b"\n" + data for name, data in members)
    frame_members = [(p.name, p.read_bytes()) for p in sorted(frame_dir.iterdir())]
    frame_members.sort(key=lambda m: not m[0].endswith(".THF"))
    for mode in b"123":
        put("edigeo_exchange", f"frame-{chr(mode)}", bytes([mode]) + whole(frame_members))
    for folder in folder_exchanges():
        members = [(p.name, trimmed(p.read_bytes(), 6000)) for p in sorted(folder.iterdir())]
        members.sort(key=lambda m: not m[0].endswith(".THF"))
        put("edigeo_exchange", folder.name.split("-")[-1], b"1" + whole(members))


def archive_seeds(frame_dir):
    """The frame packed flat and inside a folder, and each shared sheet
    archive repacked with its members cut small: a whole sheet takes
    seconds to read under the sanitizers."""
    def pack(name, members):
        buffer = io.BytesIO()
        with tarfile.open(fileobj=buffer, mode="w:bz2", format=tarfile.GNU_FORMAT) as tar:
            for arcname, data in members:
                info = tarfile.TarInfo(arcname)
                info.size = len(data)
                tar.addfile(info, io.BytesIO(data))
        put("archive", name, buffer.getvalue())
    frame_members = [(p.name, p.read_bytes()) for p in sorted(frame_dir.iterdir())]
    pack("frame.tar.bz2", frame_members)
    pack("frame-folder.tar.bz2", [("EDAB01/" + n, d) for n, d in frame_members])
    for archive in sorted(EXCHANGES.glob("*/*.tar.bz2"))[:4]:
        with tarfile.open(archive, "r:bz2") as tar:
            members = [(m.name, trimmed(tar.extractfile(m).read(), 3000)) for m in tar.getmembers() if m.isfile()]
        pack(archive.name, members)


def settings_seeds():
    general = ROOT / "data" / "general"
    put("dlx", "Defaut.dlx", trimmed((general / "Defaut.dlx").read_bytes()))
    put("format_mif", "FormatMIF.dat", (general / "FormatMIF.dat").read_bytes())
    put("format_wkt", "FormatWKT.dat", (general / "FormatWKT.dat").read_bytes())
    for name in ("Objets.dat", "Attributs.dat", "Relations.dat"):
        put("nomenclature", name, trimmed((general / name).read_bytes()))
    put("kni", "Icones.ini", (general / "Icones.ini").read_bytes())
    for tmp in sorted((ROOT / "tests" / "edigeo" / "fixtures").glob("*/*.TMP")):
        put("tmp", tmp.name, trimmed(tmp.read_bytes()))
    # The files the program writes, as its writers lay them out.
    crlf = lambda *lines: "".join(line + "\r\n" for line in lines).encode("cp1252")
    put("filter", "Filtre Import.FIL", b"1\nH_11_4_0|1\nE_2_1_0|0\nZ_1_2_2|1\n")
    put("filter", "texts-off.FIL", b"0\nH_11_4_0|0\n")
    put("edigeo_ini", "Edigeo.ini", crlf(
        "[Lire]", "Insee=1", "Force=0", "Concat=1", "Souligne=0", "Commune=1", "Decompose=0", "NUMERO_PLAN=1",
        "DEPARTEMENT=38", "InitDir=/home/u/echanges", "[NOMENCLATURE]", "Objets=Objets.dat",
        "Attributs=Attributs.dat", "Relations=Relations.dat"))
    put("mfi", "ParamMIFMID.MFI", crlf(
        "[EXPORTMIFMID]", "Format=3", "Textes=1", "Envoi=1", "Donnees=0", "Nom=1", "Fic=TableMIFMID.tbl",
        "Rep=0", "Nom2=0", "NonSign=1", "Precodee=0", "Contour=1", "NonRens= "))
    put("shp_parameters", "ParamSHAPE.MFI", crlf(
        "[EXPORTSHAPE]", "Format=1", "Nom=1", "Fic=TableSHAPE.tbl", "Rep=1", "UnParLot=0", "NonSign=0"))
    put("sql_parameters", "ParamWKT.WKI", crlf(
        "[EXPORTWKT]", "Format=2154", "Noms=1", "Fic=TableWKT.WBL", "Rep=0", "ckNR=1", "NR=NULL", "ckPostGis=1"))
    put("dxf_parameters", "ParamDXF.MFI", crlf("[EXPORTDXF]", "UnParLot=1", "COREL=0", "Mode=1"))
    put("kni", "KML.Kni", crlf(
        "[H_11_4_0]", "OK=1", "LAYER=H_11_4_0", "LIB=IDU", "COUL=255", "BCOUL=65280", "EPAIS=2", "TRANS=50",
        "ATT=IDU|SUPF|", "ICONE=", "VISIBLE=1", "[*]", "OK=0"))
    put("csv_grid", "grid.csv", crlf(",Code,Libelle,Objet,Texte", "X,H_11_4_0,PARCELLE,Parcelles,Numeros",
                                     ',"a,b","say ""hi""", lead,', ",A_1_0_0,TRONROUTE,,"))
    put("mif_name_table", "TableMIFMID.tbl", crlf(",Code,Libelle,Objet,Texte", "X,H_11_4_0,PARCELLE,Parcelles,Numeros",
                                                  ",A_1_0_0,TRONROUTE,,", "X,E_2_1_0,BATIMENT,Bati,"))
    put("shp_name_table", "TableSHAPE.tbl", crlf(",Code,Libelle,Attribut,Nom", ",PARCELLE_id,PARCELLE,IDU SUPF,Parcelles",
                                                 ",BATIMENT_id,BATIMENT,DUR,Bati"))
    thf = str(EXCHANGES / "geotools-EDAB01" / "E000AB01.THF")
    put("model", "model.MDL", crlf(
        "Ver=QRX1.01", f"Lire={thf}", "Mode=1", "SysConvert=LAMB93", "Filtre=0", "MIFMID=1",
        "Sortie=/tmp/sortie", "Rapport=1"))
    put("chain", "chain.MDC", crlf("VerChaine=QRX1.01", "Modele=model.MDL", "Modele=other.MDL"))


def main():
    frame_dir = frame()
    edigeo_seeds(frame_dir)
    archive_seeds(frame_dir)
    settings_seeds()
    engine_dxf = SEEDS / "engine_dxf"  # kept as they are
    assert engine_dxf.is_dir()


if __name__ == "__main__":
    main()
