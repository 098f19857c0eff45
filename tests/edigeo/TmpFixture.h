// TmpFixture.h: readings in the modes without drawing as the batch run does
// them (Reset, the exchange lists, the current archive, then the header
// reader per exchange), into a temporary folder of the test's own, and the
// objects of the intermediate files they write.
#pragma once

#include "drawing/common/Utilities.h"
#include "edigeo/TmpFiles.h"
#include "tests/edigeo/ExchangeFixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tmpfixture {

// Points TempFolder at a folder of its own while it lives.
class TempFolderScope {
public:
    TempFolderScope() : saved_(TempFolder) { TempFolder = dir_.path(); }
    ~TempFolderScope() { TempFolder = saved_; }
    TempFolderScope(const TempFolderScope&) = delete;
    TempFolderScope& operator=(const TempFolderScope&) = delete;
    QString Path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QString saved_;
};

// One exchange of a batch model: its .THF (or member) and archive.
struct Lot {
    QString thf;
    QString archive;
};

// The batch run's reading of one model: Reset, the mode, the exchange
// lists, then cTHF::Read on each exchange with the current archive set.
inline void BatchRead(cEDIGEO& reader, const QList<Lot>& lots, int mode)
{
    reader.Reset();
    reader.SetMode(mode);
    for (const Lot& lot : lots) {
        reader.ExchangePaths.append(lot.thf);
        reader.ExchangeArchives.append(lot.archive);
        reader.ExchangeStates.append(u'0');
    }
    for (int i = 0; i < lots.size(); ++i) {
        reader.Headers.push_back(std::make_unique<cTHF>(reader));
        reader.CurrentHeader = reader.Headers.back().get();
        reader.CurrentArchive = lots[i].archive;
        reader.SetExchangeNumber(i);
        EXPECT_EQ(reader.CurrentHeader->Read(lots[i].thf, 0), 0) << lots[i].thf.toStdString();
        reader.ExchangeStates[i] = u'1';
    }
}

// The objects of the intermediate file of a class; an empty list when the
// file is missing. A file that does not parse fails the test.
inline std::vector<stTmpObject> ObjectsOf(const cEDIGEO& reader, const cDefinition& definition)
{
    std::vector<stTmpObject> objects;
    QStringList lines;
    if (!LoadTmpFile(reader.TmpFileOf(definition), lines))
        return objects;
    QString error;
    EXPECT_TRUE(ParseTmpLines(lines, objects, &error))
        << definition.GetName().toStdString() << " " << error.toStdString();
    return objects;
}

// Identity lines of the portions of a class file, in order.
inline QList<int> Portions(const cEDIGEO& reader, const cDefinition& definition)
{
    QStringList lines;
    std::vector<stTmpObject> objects;
    QList<int> portions;
    LoadTmpFile(reader.TmpFileOf(definition), lines);
    EXPECT_TRUE(ParseTmpLines(lines, objects, nullptr, &portions));
    return portions;
}

// The objects the reader kept of every class file it wrote are those the
// file reads back as, value for value and at the same lines, and the file
// has as many lines as the reader counted; kept: how many classes had them.
inline void ExpectKeptAsRead(const cEDIGEO& reader, int& kept)
{
    kept = 0;
    for (const cDefinition* definition : reader.Classes.InKeyOrder()) {
        int lineCount = -1;
        const std::vector<stTmpObject>* objects = reader.KeptTmpObjects(reader.TmpFileOf(*definition), &lineCount);
        if (!objects)
            continue;
        ++kept;
        const std::string name = definition->GetName().toStdString();
        const std::vector<stTmpObject> read = ObjectsOf(reader, *definition);
        QStringList lines;
        LoadTmpFile(reader.TmpFileOf(*definition), lines);
        EXPECT_EQ(lineCount, lines.size()) << name;
        ASSERT_EQ(objects->size(), read.size()) << name;
        for (size_t i = 0; i < read.size(); ++i) {
            const stTmpObject& a = (*objects)[i];
            const stTmpObject& b = read[i];
            const auto same = [](const stEDIPoint& p, const stEDIPoint& q) {
                return p.x == q.x && p.y == q.y && p.z == q.z;
            };
            bool parts = a.parts.size() == b.parts.size();
            for (size_t k = 0; parts && k < a.parts.size(); ++k) {
                parts = a.parts[k].size() == b.parts[k].size();
                for (size_t j = 0; parts && j < a.parts[k].size(); ++j)
                    parts = same(a.parts[k][j], b.parts[k][j]);
            }
            EXPECT_TRUE(a.kind == b.kind && a.empty == b.empty && a.classId == b.classId && same(a.point, b.point)
                        && parts && a.items == b.items && a.row == b.row && a.hasRow == b.hasRow)
                << name << " object " << i;
            EXPECT_EQ(a.line, b.line) << name << " object " << i;
        }
    }
}

// The label a class's objects are counted under: the text label for texts
// (OGR puts every text in one layer), the object's label otherwise.
inline QString CountingLabel(const cDefinition& definition)
{
    if (definition.Kind == 5)
        return definition.OwnEntry ? definition.OwnEntry->LAB : QString();
    return definition.LAB;
}

} // namespace tmpfixture
