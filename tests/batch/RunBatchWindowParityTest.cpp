// What a batch model writes against what the windows write from the same
// settings: the MIF/MID window's "Transfert" over each shared sheet and a
// model made with the window's default parameters; the values of the
// EXPRESS pairs against the NORMAL ones for the same options; the
// coordinates of a reduced-mode model with a destination system against
// cs2cs; the shapefile name table of a parameter set.
#include "BatchDrawingFixture.h"

#include "export_gis/mif/FMIFMID.h"
#include "export_gis/mif/MifParameters.h"
#include "export_gis/shape/FSHP.h"
#include "export_gis/shape/ShapeNameTable.h"

#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cctype>
#include <string>
#include <cmath>
#include <utility>
#include <vector>

using namespace batchfixture;

namespace {

// Every file of a folder (relative path -> bytes).
QMap<QString, QByteArray> FilesOf(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), ReadBytes(path));
    }
    return files;
}

bool IsMid(const QString& name)
{
    return name.endsWith(QStringLiteral(".MID"), Qt::CaseInsensitive);
}

// Texts pairs are named apart in the two exports (" (texte)" from the
// drawing, " (Textes)" from the intermediate files).
bool IsTextsPair(const QString& name)
{
    return name.contains(QStringLiteral("(texte"), Qt::CaseInsensitive);
}

// The rows of a .MID, sorted: the two exports give the objects in their own
// orders.
QList<QByteArray> SortedRows(const QByteArray& mid)
{
    QList<QByteArray> rows = mid.split('\n');
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The shared sheet of a test-data folder: its loose .THF, else its archive.
QString SheetOf(const QString& folder)
{
    const QDir dir(SharedExchange(folder));
    const QStringList thf = dir.entryList({QStringLiteral("*.THF")}, QDir::Files);
    if (!thf.isEmpty())
        return dir.filePath(thf.first());
    const QStringList archives = dir.entryList({QStringLiteral("*.tar.bz2")}, QDir::Files);
    return archives.isEmpty() ? QString() : dir.filePath(archives.first());
}

std::vector<std::string> SharedSheetFolders()
{
    std::vector<std::string> folders;
    for (const QString& folder : QDir(SharedExchange(QString())).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        folders.push_back(folder.toStdString());
    return folders;
}

class BatchParity : public BatchDrawingTest {
protected:
    QString MifModel(const QString& name, const QString& mode, const QString& sheet, const QString& out,
                     const QStringList& more = {})
    {
        return WriteModel(name, QStringList{kVer, QStringLiteral("Mode=") + mode, QStringLiteral("Lire=") + sheet,
                                            QStringLiteral("Export=MIF-MID"), QStringLiteral("Repertoire=") + out} +
                                    more);
    }

    // The Lambert II sheet run by two models of the mode, into two folders:
    // one as read, one with the system line, whose report must name the
    // change of system. Answers the folders.
    struct TwoRuns {
        QString asRead, converted;
    };
    TwoRuns RunAsReadAndConverted(const QString& mode, const QString& name, const QString& system)
    {
        const TwoRuns runs{Home(mode + QStringLiteral("-lu")), Home(mode + u'-' + name)};
        Run({MifModel(mode + QStringLiteral("Lu.MDL"), mode, Edab01(), runs.asRead),
             MifModel(mode + name + QStringLiteral(".MDL"), mode, Edab01(), runs.converted,
                      {QStringLiteral("SYS=") + system})});
        const QStringList report = ReportLines(QStringLiteral("Rapport-") + mode + name + QStringLiteral(".TXT"));
        EXPECT_TRUE(report.contains(QStringLiteral("Changement de système de coordonnées de LT 2 vers ") + system))
            << Joined(report).toStdString();
        return runs;
    }
};

class BatchMatchesWindow : public BatchParity, public ::testing::WithParamInterface<std::string> {};

} // namespace

// The model as the batch window saves it with the MIF MID radio (its
// parameter file the window's default one, seeded at start-up), against the
// window opened on the same drawing with its defaults: the same pairs, byte
// for byte, texts included.
TEST_P(BatchMatchesWindow, ModelWithTheWindowsDefaultsWritesTheWindowsPairs)
{
    const QString sheet = SheetOf(QString::fromStdString(GetParam()));
    if (sheet.isEmpty())
        GTEST_SKIP() << "no sheet in " << GetParam();
    ASSERT_TRUE(QFileInfo(QDir(SettingsFolder).filePath(QString::fromLatin1(kMifDefaultParamFile))).isFile())
        << "shipped in the program folder's general/";
    window->rbNormal->setChecked(true);
    window->lbFic->clear();
    window->AddFile(sheet);
    window->rbMIFMID->setChecked(true);
    const QString batchOut = Home(QStringLiteral("batch"));
    const QString model = QDir(ModelsFolder).filePath(QStringLiteral("Defauts.MDL"));
    ASSERT_TRUE(window->SaveModel(model, batchOut));
    Run({model});
    const QStringList report = ReportLines(QStringLiteral("Rapport-Defauts.TXT"));
    EXPECT_TRUE(report.filter(QStringLiteral("non trouvé")).isEmpty()) << Joined(report).toStdString();

    const QString windowOut = Home(QStringLiteral("fenetre"));
    QDir().mkpath(windowOut);
    TFMIFMID mif(*reader);
    mif.InitForm();
    mif.OutputFolder = windowOut;
    messages.Answer(platform::mrYes);
    mif.TransMIFMIDClick(nullptr);

    const QMap<QString, QByteArray> fromWindow = FilesOf(windowOut);
    const QMap<QString, QByteArray> fromBatch = FilesOf(batchOut);
    ASSERT_FALSE(fromWindow.isEmpty());
    EXPECT_EQ(fromBatch.keys(), fromWindow.keys());
    int texts = 0;
    for (auto it = fromWindow.begin(); it != fromWindow.end(); ++it)
        texts += it.value().count("\nTEXT ");
    EXPECT_GT(texts, 0) << "texts are sent";
    for (auto it = fromWindow.begin(); it != fromWindow.end(); ++it)
        EXPECT_TRUE(fromBatch.value(it.key()) == it.value()) << it.key().toStdString();
}

INSTANTIATE_TEST_SUITE_P(SharedSheets, BatchMatchesWindow, ::testing::ValuesIn(SharedSheetFolders()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// The value options of a run, each a parameter file or a model line: the
// EXPRESS pairs, written from the intermediate files, hold the rows of the
// NORMAL pairs written from the drawing.
struct ValuesCase {
    const char* name;
    const char* parameters; // further keys of the model's parameter file
    const char* modelLine;  // a further model line, "" for none
};

class ExpressValues : public BatchParity, public ::testing::WithParamInterface<ValuesCase> {};

TEST_P(ExpressValues, ExpressRowsAreTheNormalRows)
{
    const ValuesCase& c = GetParam();
    // Texts apart: from the drawing they would join the class pairs, from
    // the intermediate files they never do.
    const QString path = Home(QStringLiteral("Options.MFI"));
    ASSERT_TRUE(WriteBytes(path, QByteArray("[EXPORTMIFMID]\r\nTextes=1\r\nTextesSepares=1\r\n") + c.parameters));
    QStringList more{QStringLiteral("FicParam=") + path};
    if (*c.modelLine)
        more << QString::fromLatin1(c.modelLine);
    QStringList models, outputs;
    for (const QString& mode : {QStringLiteral("NORMAL"), QStringLiteral("EXPRESS")}) {
        outputs << Home(mode.toLower());
        models << MifModel(mode + QStringLiteral(".MDL"), mode, Edab01(), outputs.last(), more);
    }
    Run(models);
    const QMap<QString, QByteArray> normal = FilesOf(outputs[0]);
    const QMap<QString, QByteArray> express = FilesOf(outputs[1]);
    int compared = 0, coded = 0;
    for (auto it = normal.begin(); it != normal.end(); ++it) {
        if (!IsMid(it.key()) || IsTextsPair(it.key()))
            continue;
        ASSERT_TRUE(express.contains(it.key())) << it.key().toStdString();
        const QList<QByteArray> a = SortedRows(it.value());
        const QList<QByteArray> b = SortedRows(express.value(it.key()));
        EXPECT_EQ(b.size(), a.size()) << it.key().toStdString();
        for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
            if (a[i] != b[i]) {
                ADD_FAILURE() << it.key().toStdString() << "\nNORMAL  " << a[i].toStdString() << "\nEXPRESS "
                              << b[i].toStdString();
                break;
            }
        ++compared;
        coded += it.value().contains("Parcelle figur");
    }
    EXPECT_GT(compared, 10);
    EXPECT_GT(coded, 0) << "a coded value with its label";
}

INSTANTIATE_TEST_SUITE_P(
    Options, ExpressValues,
    ::testing::Values(ValuesCase{"WindowDefaults", "", ""}, ValuesCase{"PrecodedIndex", "", "INDEXPRECODE=1"},
                      ValuesCase{"PrecodedInTheParameters", "Precode=1\r\n", ""},
                      ValuesCase{"MissingValueText", "ckNR=1\r\nNR=Inconnu\r\n", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A REDUIT and an EXPRESS model with "SYS=LT 93" over the Lambert II sheet:
// every coordinate of their pairs lies within 1 mm of cs2cs's answer for
// the same coordinate of the pairs written without a destination, and the
// pairs declare Lambert-93.
TEST_F(BatchParity, ReducedModesConvertToTheModelsSystemAsCs2cs)
{
    for (const QString& mode : {QStringLiteral("REDUIT"), QStringLiteral("EXPRESS")}) {
        SCOPED_TRACE(mode.toStdString());
        const auto [asRead, converted] = RunAsReadAndConverted(mode, QStringLiteral("L93"), QStringLiteral("LT 93"));

        // The coordinate lines of every class pair, in file order.
        const QRegularExpression pair(QStringLiteral("^(?:POINT )?(-?\\d+\\.\\d+) (-?\\d+\\.\\d+)$"));
        const auto coordinates = [&](const QString& folder) {
            std::vector<std::pair<double, double>> points;
            const QMap<QString, QByteArray> files = FilesOf(folder);
            for (auto it = files.begin(); it != files.end(); ++it) {
                if (!it.key().endsWith(QStringLiteral(".MIF")) || IsTextsPair(it.key()))
                    continue;
                for (const QByteArray& line : it.value().split('\n')) {
                    const QRegularExpressionMatch m = pair.match(QString::fromLatin1(line).trimmed());
                    if (m.hasMatch())
                        points.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
                }
            }
            return points;
        };
        const auto before = coordinates(asRead);
        const auto after = coordinates(converted);
        ASSERT_GT(before.size(), 1000u);
        ASSERT_EQ(after.size(), before.size());
        const auto expected = ThroughCs2cs(before, QStringLiteral("EPSG:27562"), QStringLiteral("EPSG:2154"));
        ASSERT_EQ(expected.size(), before.size()) << "cs2cs answered every point";
        EXPECT_LT(WorstDistance(after, expected), 0.001) << "metres";

        const OutputRead read = ReadOutput(converted);
        ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
        for (auto it = read.files.begin(); it != read.files.end(); ++it)
            EXPECT_TRUE(it->wkt.contains(QStringLiteral("ID[\"EPSG\",2154]"))) << it.key().toStdString();
    }
}

// A REDUIT and an EXPRESS model with "SYS=WGS84" over the Lambert II sheet:
// GDAL reads every label of their pairs, brought back into Lambert II, on
// the sheet's label of its text within that label's height, with the size
// on the ground of the same label written without a destination.
TEST_F(BatchParity, ReducedModesCarryTheTextsBoxesIntoDegrees)
{
    for (const QString& mode : {QStringLiteral("REDUIT"), QStringLiteral("EXPRESS")}) {
        SCOPED_TRACE(mode.toStdString());
        const auto [asRead, converted] = RunAsReadAndConverted(mode, QStringLiteral("Wgs"), QStringLiteral("WGS84"));

        QProcess readers;
        readers.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral(VELQUEN_TESTS_DIR "/export_gis/converted_labels.py"), Edab01(),
                       QStringLiteral("EPSG:27562"), QStringLiteral("lu=mif:") + asRead + QStringLiteral(":EPSG:27562"),
                       QStringLiteral("wgs=mif:") + converted + QStringLiteral(":EPSG:4326")});
        ASSERT_TRUE(readers.waitForFinished(300000));
        ASSERT_EQ(readers.exitCode(), 0) << readers.readAllStandardError().toStdString();
        const QJsonObject exports =
            QJsonDocument::fromJson(readers.readAllStandardOutput()).object().value(QStringLiteral("exports")).toObject();
        const QJsonObject lu = exports.value(QStringLiteral("lu")).toObject();
        const QJsonObject wgs = exports.value(QStringLiteral("wgs")).toObject();
        ASSERT_GT(lu.value(QStringLiteral("labels")).toInt(), 100);
        EXPECT_EQ(wgs.value(QStringLiteral("labels")).toInt(), lu.value(QStringLiteral("labels")).toInt());
        for (const QJsonObject& e : {lu, wgs}) {
            EXPECT_TRUE(e.value(QStringLiteral("unmatched")).toArray().isEmpty());
            const QJsonArray outside = e.value(QStringLiteral("outside")).toArray();
            EXPECT_TRUE(outside.isEmpty()) << outside.size() << " labels farther than their height: "
                                           << QJsonDocument(outside).toJson(QJsonDocument::Compact).toStdString();
        }
        // A box that keeps its length and area in degrees: within its slant
        // of the first size.
        const QJsonObject first = lu.value(QStringLiteral("sizes")).toObject();
        const QJsonObject sizes = wgs.value(QStringLiteral("sizes")).toObject();
        int compared = 0;
        for (auto it = sizes.begin(); it != sizes.end(); ++it) {
            const double ratio = it.value().toDouble() / first.value(it.key()).toDouble();
            EXPECT_TRUE(ratio > 0.9 && ratio < 1.15) << it.key().toStdString() << " " << ratio;
            ++compared;
        }
        EXPECT_EQ(compared, first.size());
    }
}

// A parameter set naming its name table: the batch's shapefiles take the
// table's names, as the window's do.
TEST_F(BatchParity, ShapeParametersUseTheirNameTable)
{
    Run({WriteModel(QStringLiteral("Lu.MDL"), {kVer, QStringLiteral("Mode=NORMAL"), QStringLiteral("Lire=") + Edab01()})});
    const QString table = QDir(SettingsFolder).filePath(QStringLiteral("Noms.tbl"));
    {
        // The table as the window saves it, the parcels named LOTS.
        TFSHP shape(*reader);
        shape.LoadDefaults();
        shape.Names.Load(QString(), shape.Rows);
        int named = 0;
        for (QStringList& row : shape.Names.Rows)
            if (row[cShpNameTable::kCode] == QLatin1String("H_11_4_0")) {
                row[cShpNameTable::kName] = QStringLiteral("LOTS");
                ++named;
            }
        ASSERT_EQ(named, 1);
        shape.Names.Save(table);
        ASSERT_TRUE(QFileInfo(table).isFile());
    }
    const QString parameters = Home(QStringLiteral("Noms.SHI"));
    ASSERT_TRUE(WriteBytes(parameters, QByteArray("[EXPORTSHP]\r\nNoms=1\r\nFic=Noms.tbl\r\n")));
    const QString out = Home(QStringLiteral("shp"));
    Run({WriteModel(QStringLiteral("Shp.MDL"), {kVer, QStringLiteral("Mode=NORMAL"), QStringLiteral("Lire=") + Edab01(),
                                                QStringLiteral("Export=SHAPE"), QStringLiteral("Repertoire=") + out,
                                                QStringLiteral("FicParam=") + parameters})});
    const QStringList files = QDir(out).entryList({QStringLiteral("*.shp")}, QDir::Files);
    EXPECT_TRUE(files.contains(QStringLiteral("LOTS.shp"))) << files.join(u' ').toStdString();
}
