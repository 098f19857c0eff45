// ExportLinksTest.cpp: every file of every exporter (MIF/MID, shapefile with
// its .shx/.dbf/.cpg/.prj, SQL script, DXF with its extents correction, KML
// and KMZ) replaces a symbolic link planted at its name and never writes
// through it: one export of the EDAB01 sheet learns the files a run writes,
// a second one runs into a folder where each of those names is a link.
#include "tests/export_other/kml/KmlFixture.h"

#include "export_gis/ExportFeedback.h"
#include "export_gis/mif/MifExport.h"
#include "export_gis/shape/ShapeExport.h"
#include "export_gis/sql/SqlExport.h"

#include <QDirIterator>

#include <functional>

using namespace kmlfixture;

namespace {

// Where each planted link points.
enum class LinkTarget {
    File,    // a file of the output folder, which must keep its bytes
    Nothing, // a name nothing holds yet, which must stay free
};

class ExportLinksTest;

struct ExporterRow {
    const char* name;
    // Exports the read sheet into the folder.
    void (*run)(ExportLinksTest& test, const QString& folder);
};

void PrintTo(const ExporterRow& row, std::ostream* out)
{
    *out << row.name;
}

class ExportLinksTest : public KmlTest,
                        public ::testing::WithParamInterface<std::tuple<ExporterRow, LinkTarget>> {
public:
    void SetUp() override
    {
        KmlTest::SetUp();
        QFile::copy(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR "/general/FormatWKT.dat"),
                    settings.filePath(QStringLiteral("FormatWKT.dat")));
        Read({drawingfixture::ExchangeNamed(QStringLiteral("geotools-EDAB01"))});
    }

    void RunMif(const QString& folder)
    {
        cMifExport run(*reader, silent);
        run.Writer.OutputFolder = folder;
        std::vector<stMifRow> rows = MifClassRows(*reader, run.Writer.Options);
        run.Run(rows);
    }

    void RunShapes(const QString& folder)
    {
        cShapeExport run(*reader, silent);
        run.OutputFolder = folder;
        run.ProjectionWkt = QStringLiteral("PROJCS[\"RGF93 / Lambert-93\"]");
        std::vector<stShpRow> rows = ShpClassRows(*reader, false);
        run.Run(rows);
    }

    void RunSql(const QString& folder)
    {
        cSqlExport run(*reader, silent);
        run.OutputFolder = folder;
        run.SingleScript = folder + QStringLiteral("/s.sql");
        run.Srid = 2154;
        std::vector<stSqlRow> rows = SqlClassRows(*reader, false);
        run.Run(rows);
    }

    void RunDxf(const QString& folder)
    {
        QString result;
        MakeWindow().SetBatchParameters(folder, QStringLiteral("P"), result, 1, QStringLiteral(".DXF"));
    }

    void RunKmz(const QString& folder)
    {
        Run(AllTicked(), folder + QStringLiteral("/X.KML"), true);
    }

    cExportFeedback silent;
};

// Every file under the folder, by path relative to it, with its bytes.
std::map<QString, QByteArray> FilesUnder(const QString& folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[QDir(folder).relativeFilePath(path)] = dxffixture::ReadBytes(path);
    }
    return files;
}

TEST_P(ExportLinksTest, EveryFileReplacesALinkAtItsName)
{
    const auto& [row, target] = GetParam();
    QTemporaryDir first, second;
    ASSERT_TRUE(first.isValid() && second.isValid());
    row.run(*this, first.path());
    const std::map<QString, QByteArray> written = FilesUnder(first.path());
    ASSERT_FALSE(written.empty());

    // Each name the run writes is a link in the second folder: to a file of
    // that folder (a link that stays inside the folder passes the output
    // names' check), or to nothing.
    const QDir out(second.path());
    std::map<QString, QString> targets; // name -> its link's target
    int n = 0;
    for (const auto& [name, bytes] : written) {
        QDir().mkpath(QFileInfo(out.filePath(name)).path());
        const QString aim = out.filePath(QStringLiteral("aim-%1.keep").arg(++n));
        if (target == LinkTarget::File) {
            ASSERT_TRUE(dxffixture::WriteBytes(aim, "kept"));
        }
        ASSERT_TRUE(QFile::link(aim, out.filePath(name))) << name.toStdString();
        targets[name] = aim;
    }
    row.run(*this, second.path());

    for (const auto& [name, aim] : targets) {
        SCOPED_TRACE(name.toStdString());
        const QFileInfo info(out.filePath(name));
        if (target == LinkTarget::File) {
            EXPECT_EQ(dxffixture::ReadBytes(aim), QByteArray("kept"));
            EXPECT_FALSE(info.isSymLink());
            EXPECT_TRUE(info.isFile());
            EXPECT_GT(info.size(), 0);
        } else {
            // Nothing is created through the link; the name holds a file of
            // its own, or the link is left as it was (a dangling link is an
            // output name the exporters refuse).
            EXPECT_FALSE(QFileInfo::exists(aim));
            EXPECT_TRUE(!info.isSymLink() || info.symLinkTarget() == aim);
        }
    }
}

const ExporterRow kExporters[] = {
    {"MifMid", [](ExportLinksTest& t, const QString& folder) { t.RunMif(folder); }},
    {"Shapefile", [](ExportLinksTest& t, const QString& folder) { t.RunShapes(folder); }},
    {"Sql", [](ExportLinksTest& t, const QString& folder) { t.RunSql(folder); }},
    {"DxfPerExchange", [](ExportLinksTest& t, const QString& folder) { t.RunDxf(folder); }},
    {"KmlAndKmz", [](ExportLinksTest& t, const QString& folder) { t.RunKmz(folder); }},
};

INSTANTIATE_TEST_SUITE_P(Exporters, ExportLinksTest,
                         ::testing::Combine(::testing::ValuesIn(kExporters),
                                            ::testing::Values(LinkTarget::File, LinkTarget::Nothing)),
                         [](const ::testing::TestParamInfo<ExportLinksTest::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name)
                                    + (std::get<1>(info.param) == LinkTarget::File ? "_LinkToAFile"
                                                                                    : "_LinkToNothing");
                         });

} // namespace
