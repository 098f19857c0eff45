// DlxSeed.cpp: writes the default representation table that the program
// ships (data/general/Defaut.dlx): one row per class that the shared
// exchanges give, read all together (split values and text classes
// included), and for every class of their conceptual models that an
// enumerated attribute splits, its unsplit row and one row per value that
// the dictionaries list, whether a sheet holds it or not. Each row names its layer as the reading names a class layer,
// with the object's nomenclature name (Objets.dat) in place of its label:
// "PARCELLE", "BATIMENT_DUR 01", "PARCELLE_T". Its colour, hatch, fill and
// block come from the table below, for a plan that reads well: parcels
// unfilled in the colour of 7, hard buildings filled, light ones hatched,
// water filled in light blue, points drawn with the symbols of proto.lcd.
//
//   velquen_dlx_seed <program folder> <Defaut.dlx to write>
//
// The rows are written once and committed; SeedTablesTest checks that they
// still cover every class of the shared exchanges and every value of the
// dictionaries' enumerations.
#include "drawing/common/Utilities.h"
#include "edigeo/ConceptualModel.h"
#include "edigeo/Dictionary.h"
#include "edigeo/Reader.h"
#include "edigeo/RepresentationFile.h"
#include "platform/ProgramDir.h"
#include "platform/ScriptedMessages.h"
#include "tests/edigeo/ExchangeFixture.h"

#include <QApplication>
#include <QFile>
#include <QSaveFile>

#include <cstdio>
#include <map>

namespace {

// The look of the classes of a label, or of one split value of it (ATTV
// empty: every class of the label that has no line of its own).
struct stLook {
    const char* label;
    int kind;
    const char* attv;
    int cou, tra, bor;
    const char* blo;
};

// Palette numbers: 1 red, 3 green, 5 blue, 6 magenta, 7 the colour of 7,
// 8 grey, 9 light grey, 23 brick, 151 light blue.
const stLook kLooks[] = {
    // Surfaces
    {"A_1_0_0", 4, "", 8, 0, -1, ""},    // TRONROUTE
    {"D_1_0_8", 4, "", 5, 0, 151, ""},   // TRONFLUV, water
    {"E_2_1_0", 4, "", 23, 0, -1, ""},   // BATIMENT, another value: outlined
    {"E_2_1_0", 4, "01", 23, 0, 23, ""}, // bâti dur: filled
    {"E_2_1_0", 4, "02", 8, 1, -1, ""},  // bâti léger: hatched
    {"H_11_1_0", 4, "", 6, 0, -1, ""},   // SECTION
    {"H_11_2_0", 4, "", 6, 0, -1, ""},   // SUBDSECT
    {"H_11_4_0", 4, "", 7, 0, -1, ""},   // PARCELLE: unfilled
    {"H_11_5_0", 4, "", 8, 0, -1, ""},   // SUBDFISC
    {"H_1_6_0", 4, "", 1, 0, -1, ""},    // COMMUNE
    {"H_1_7_0", 4, "", 9, 0, -1, ""},    // LIEUDIT
    {"Z_1_0_3", 4, "", 8, 0, -1, ""},    // TSURF
    {"Z_1_0_3", 4, "34", 5, 0, 151, ""}, // étang, lac, mare
    {"Z_1_0_3", 4, "65", 5, 0, 151, ""}, // piscine
    // Lines
    {"A_1_0_5", 3, "", 8, 0, -1, ""},    // ZONCOMMUNI
    {"Z_1_0_2", 3, "", 8, 0, -1, ""},    // TLINE
    {"Z_1_0_2", 3, "19", 1, 0, -1, ""},  // amorce de limite de commune
    {"Z_1_0_2", 3, "29", 7, 0, -1, ""},  // rail
    {"Z_1_0_2", 3, "31", 7, 0, -1, ""},  // flèche de rattachement
    // Points
    {"H_11_7_0", 2, "", 7, 0, -1, "POINT"},        // VOIEP
    {"H_11_8_0", 2, "", 7, 0, -1, "POINT"},        // NUMVOIE
    {"I_1_0_0", 2, "", 5, 0, -1, "TRIANGLE"},      // PTCANV
    {"I_2_4_0", 2, "", 1, 0, -1, "CERCLE_CROIX"},  // BORNE
    {"I_2_4_2", 2, "", 7, 0, -1, "CROIX"},         // CROIX
    {"I_3_0_0", 2, "", 5, 0, -1, "TRIANGLE"},      // POINTCST
    {"E_9_3_1", 2, "", 8, 0, -1, "CROIX"},         // CIMETIERE
    {"Z_1_0_1", 2, "", 8, 0, -1, "CARRE"},         // TPOINT_SYMBLIM
    {"Z_1_0_1", 2, "12", 7, 0, -1, "CROIX"},       // calvaire
    {"Z_1_0_1", 2, "30", 5, 0, -1, "TRIANGLE"},    // flèche de cours d'eau
    {"Z_1_0_1", 2, "45", 3, 0, -1, "CARRE"},       // haie mitoyenne
    {"Z_1_0_1", 2, "46", 3, 0, -1, "CARRE"},       // haie non mitoyenne
    // Texts
    {"D_1_0_8", 5, "", 5, 0, -1, ""},
    {"H_11_1_0", 5, "", 6, 0, -1, ""},
    {"H_1_7_0", 5, "", 8, 0, -1, ""},
};

const stLook* LookOf(const cDefinition& definition)
{
    const stLook* found = nullptr;
    for (const stLook& look : kLooks) {
        if (definition.LAB != QLatin1String(look.label) || definition.Kind != look.kind)
            continue;
        if (definition.ATTV == QLatin1String(look.attv))
            return &look;
        if (!*look.attv && !found)
            found = &look;
    }
    return found;
}

// The nomenclature name of a label (field 2 of its Objets.dat line), the
// label itself when it has none.
QString NomenclatureName(const cEDIGEO& reader, const QString& label)
{
    for (const QString& line : reader.ObjectNames)
        if (GetField(line, 1, QStringLiteral("|")) == label) {
            const QString name = GetField(line, 2, QStringLiteral("|")).trimmed();
            return name.isEmpty() ? label : name;
        }
    return label;
}

// The table line of a class: the layer name as the reading makes it, the
// label replaced by the nomenclature name, and the look of the table above;
// empty when the class has no look (texts excepted).
QString RowLine(const cEDIGEO& reader, const cDefinition& definition)
{
    cDefinition row;
    row.CopyFrom(definition);
    row.LAY = NomenclatureName(reader, definition.LAB);
    if (definition.OwnEntry && definition.OwnEntry->LAB == QLatin1String("Z_1_2_2"))
        row.LAY += QStringLiteral("_T");
    if (!definition.ATTV.isEmpty())
        row.LAY += u'_' + definition.LATT + u' ' + definition.ATTV;
    row.COU = 7;
    row.TRA = 0;
    row.BOR = -1;
    row.BLO.clear();
    row.VIS = 1;
    if (const stLook* look = LookOf(definition)) {
        row.COU = look->cou;
        row.TRA = look->tra;
        row.BOR = look->bor;
        row.BLO = QString::fromLatin1(look->blo);
    } else if (definition.Kind != 5) {
        return QString();
    }
    QStringList lines;
    clDefinition::WriteDlxLine(lines, row);
    return lines.last();
}

// Reads the exchanges into a fresh reader; with splitValues, the reader's
// classes then also hold, for every object of the models that an
// enumerated attribute splits, its unsplit class and one class per value.
void ReadExchanges(cEDIGEO& reader, const QString& programFolder, const QList<exchangefixture::RealExchange>& exchanges,
                   bool splitValues)
{
    reader.Feedback = nullptr;
    reader.ReadNomenclature(programFolder);
    for (const auto& exchange : exchanges) {
        reader.ExchangePaths.append(exchange.thf);
        reader.ExchangeArchives.append(exchange.archive);
        reader.ExchangeStates.append(u'0');
    }
    reader.ReadLots(0);
    if (!splitValues)
        return;
    for (cSCD* entry = reader.Model.First(); entry; entry = reader.Model.Next())
        if (entry->Type == 1 && entry->Dic && entry->Dic->LAB != QLatin1String("Z_1_2_2")
            && entry->FirstEnumeratedAttribute())
            reader.Classes.AddModelClasses(entry);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <program folder> <Defaut.dlx>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString programFolder = QString::fromLocal8Bit(argv[1]);
    platform::SetProgramDirOverride(programFolder);
    platform::ScriptedMessages quiet;

    // Class key -> line, in key order as the reader lists its classes: the
    // classes of the exchanges read together first, then the split values
    // of each exchange's own dictionary (read alone, since a reading of
    // several keeps the first dictionary's list of an attribute).
    std::map<QString, QString> rows;
    int missing = 0;
    const auto collect = [&](const cEDIGEO& reader) {
        for (const cDefinition* definition : reader.Classes.InKeyOrder()) {
            if (rows.count(definition->GetKey()))
                continue;
            const QString line = RowLine(reader, *definition);
            if (line.isEmpty()) {
                std::fprintf(stderr, "no look for %s\n", qPrintable(definition->GetKey()));
                ++missing;
                continue;
            }
            rows[definition->GetKey()] = line;
        }
    };
    const QList<exchangefixture::RealExchange> exchanges = exchangefixture::RealExchanges();
    {
        cEDIGEO together;
        ReadExchanges(together, programFolder, exchanges, false);
        collect(together);
    }
    for (const auto& exchange : exchanges) {
        cEDIGEO alone;
        ReadExchanges(alone, programFolder, {exchange}, true);
        collect(alone);
    }

    QStringList lines;
    cDefinition none;
    clDefinition::WriteDlxLine(lines, none);
    lines.removeLast();
    for (const auto& [key, line] : rows)
        lines.append(line);
    QSaveFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    if (!file.commit())
        return 1;
    std::printf("%d rows\n", int(lines.size()) - 2);
    return missing == 0 ? 0 : 1;
}
