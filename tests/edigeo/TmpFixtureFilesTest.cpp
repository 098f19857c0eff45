// TmpFixtureFilesTest.cpp: the intermediate files kept in
// fixtures/tmp-38004-0B02/ for the readers of the layout: written again here
// from the real exchange, they must come out as kept (but for the class
// identity of their first line, which depends on the running program), and
// they read back into the objects they hold. Setting
// VELQUEN_WRITE_FIXTURES=1 rewrites them.
#include "tests/edigeo/TmpFixture.h"

#include <QDir>
#include <QFile>

using namespace exchangefixture;
using namespace tmpfixture;

namespace {

const QString kFixtures = QStringLiteral(VELQUEN_TEST_SOURCE_DIR "/fixtures/tmp-38004-0B02");

// The objects kept: the first of each kind, the first object of several
// faces, and a parcel whose faces are taken away.
struct Picked {
    // Null until a record fits, which the test takes as a failed pick. The records belong to the
    // store, so they can be used only while it lives.
    cDefinition* definition = nullptr;
    std::vector<cVEC*> records;
};

// Goes through the features once and changes the store, since the second parcel loses its links.
// The order of the returned list is fixed, and a slot that nothing fitted comes back with a null
// definition.
std::vector<Picked> Pick(clVEC& store)
{
    Picked point, text, line, surface, multiFace;
    for (auto& [key, r] : store.Features) {
        cVEC* record = r.get();
        if (!record->Class || !record->Model)
            continue;
        cDefinition* definition = record->Class;
        std::vector<cVEC*> faces;
        record->LinkedOfKind(faces, 3);
        // The order of the tests matters: an area with several faces is caught before the parcel
        // branch, so it never takes one of the two places in surface. A feature that fits no
        // branch leaves slot null.
        Picked* slot = nullptr;
        if (definition->Kind == 5 && definition->LAB == QLatin1String("H_11_4_0"))
            slot = &text;
        else if (definition->Kind == 2)
            slot = &point;
        else if (definition->Kind == 3)
            slot = &line;
        else if (definition->Kind == 4 && faces.size() > 1)
            slot = &multiFace;
        else if (definition->Kind == 4 && definition->LAB == QLatin1String("H_11_4_0") && surface.records.size() < 2)
            slot = &surface;
        // A slot is written as one class file, so it keeps to the definition of its first record
        // and passes over others. Every slot but surface closes after one record; surface is
        // capped at two by its branch above.
        if (!slot || (slot->definition && slot->definition != definition) || (slot != &surface && !slot->records.empty()))
            continue;
        slot->definition = definition;
        slot->records.push_back(record);
    }
    // The second parcel loses its faces: an object without geometry.
    if (surface.records.size() == 2)
        surface.records[1]->Linked.clear();
    return {point, text, line, surface, multiFace};
}

} // namespace

TEST(TmpFixtureFiles, KeptFilesMatchTheWriterAndReadBack)
{
    platform::SetProgramDirOverride(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR));
    // Must come before the reader: building a cEDIGEO deletes the .TMP files found in TempFolder.
    TempFolderScope temp;
    cEDIGEO reader;
    Feedback feedback;
    reader.Feedback = &feedback;
    QStringList names;
    // Runs during Read, while the store and its records exist. A failed ASSERT here leaves only
    // the lambda, so the check on the number of names after the reading is what stops the test.
    feedback.OnStore = [&](cTHF&, clVEC& store) {
        reader.SetMode(3);
        for (const Picked& picked : Pick(store)) {
            ASSERT_NE(picked.definition, nullptr);
            reader.WriteTmpClass(*picked.definition, picked.records);
            names.append(picked.definition->GetName() + kTmpExtension);
        }
    };
    ASSERT_EQ(Read(reader, TestData(QStringLiteral("edigeotogeojson-38004-0B02/E0000B02.THF"))), 0);
    platform::SetProgramDirOverride(QString());
    ASSERT_EQ(names.size(), 5);
    EXPECT_EQ(reader.TmpObjectsWithoutGeometry, 1);

    // QFile::copy does not overwrite, so the old files go first. In such a run the comparison
    // below sets the new files against their own copies.
    if (qEnvironmentVariableIntValue("VELQUEN_WRITE_FIXTURES") == 1) {
        QDir().mkpath(kFixtures);
        for (const QString& old : QDir(kFixtures).entryList({QStringLiteral("*.TMP")}, QDir::Files))
            QFile::remove(kFixtures + u'/' + old);
        for (const QString& name : names)
            ASSERT_TRUE(QFile::copy(temp.Path() + u'/' + name, kFixtures + u'/' + name));
    }
    EXPECT_EQ(QDir(kFixtures).entryList({QStringLiteral("*.TMP")}, QDir::Files, QDir::Name).size(), 5);

    using Kind = stTmpObject::Kind;
    int points = 0, texts = 0, lines = 0, surfaces = 0, multiRegions = 0, empty = 0;
    for (const QString& name : names) {
        QStringList written, kept;
        ASSERT_TRUE(LoadTmpFile(temp.Path() + u'/' + name, written));
        ASSERT_TRUE(LoadTmpFile(kFixtures + u'/' + name, kept)) << name.toStdString();
        ASSERT_FALSE(written.isEmpty());
        ASSERT_FALSE(kept.isEmpty());
        bool number = false;
        kept.first().toInt(&number);
        EXPECT_TRUE(number);
        EXPECT_EQ(written.mid(1), kept.mid(1)) << name.toStdString();
        // CR LF line ends in the kept bytes.
        QFile file(kFixtures + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));

        std::vector<stTmpObject> objects;
        QString error;
        ASSERT_TRUE(ParseTmpLines(kept, objects, &error)) << name.toStdString() << " " << error.toStdString();
        for (const stTmpObject& object : objects) {
            // Tested before the kind, so the parcel without faces counts here and not among the
            // surfaces; it must still have its row.
            if (object.empty) {
                ++empty;
                EXPECT_TRUE(object.hasRow);
                continue;
            }
            switch (object.kind) {
            case Kind::Point: ++points; break;
            case Kind::Text:
                ++texts;
                EXPECT_EQ(object.items.front().first, QStringLiteral("FON"));
                EXPECT_NE(std::find_if(object.items.begin(), object.items.end(),
                                       [](const auto& item) { return item.first == QLatin1String("TEX"); }),
                          object.items.end());
                break;
            case Kind::Line: ++lines; break;
            case Kind::Surface:
                ++surfaces;
                // A hole is a part too, like the ring of a second face, so an ordinary parcel may
                // also count; hence at least one is expected below, not exactly one.
                multiRegions += object.parts.size() > 1 ? 1 : 0;
                break;
            }
        }
    }
    EXPECT_EQ(points, 1);
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(lines, 1);
    // The first parcel and the object of several faces; the second parcel is counted in empty.
    EXPECT_EQ(surfaces, 2);
    EXPECT_GE(multiRegions, 1);
    EXPECT_EQ(empty, 1);
}
