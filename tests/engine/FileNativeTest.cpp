// FileNativeTest.cpp: the engine's own drawing file through the C interface:
// a full round trip of a drawing holding every entity kind (dump of every
// object and property before and after), data strings with U+00FF, user
// data left out, the names it answers to, and files that must be refused
// (truncated, random, cyclic blocks, bad counts and references).
#include "FileTestSupport.h"

#include <QSet>
#include <cstring>

using namespace enginetest;
using namespace filetest;

namespace {

class FileNative : public EngineTest {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }

    int entityCount(LcHandle d) const
    {
        int n = 0;
        const LcHandle m = lcPropGetHandle(d, 518);
        for (LcHandle e = lcBlockGetFirstEnt(m); e; e = lcBlockGetNextEnt(m, e))
            ++n;
        return n;
    }

    void buildRichDrawing()
    {
        BuildRichDrawing(drw, dir.path());
        model = lcPropGetHandle(drw, 518);
    }

    QTemporaryDir dir;
};

TEST_F(FileNative, RoundTripKeepsEveryObjectAndProperty)
{
    buildRichDrawing();
    const QStringList before = DrawingDump(drw).lines();
    const QString file = path(QStringLiteral("rich.lcd"));
    ASSERT_NE(lcDrwSave(drw, file, 0, 0), 0);
    const LcHandle loaded = lcCreateDrawing();
    ASSERT_EQ(lcDrwLoad(loaded, file, nullptr, 0), 1);
    const QStringList after = DrawingDump(loaded).lines();
    const QString difference = FirstDifference(before, after);
    EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
    EXPECT_GT(before.size(), 10000) << "the dump covers the whole drawing";
    QSet<int> types;
    for (LcHandle e = lcBlockGetFirstEnt(model); e; e = lcBlockGetNextEnt(model, e))
        types.insert(lcPropGetInt(e, 3026));
    for (int type : {101, 102, 103, 104, 105, 107, 109, 110, 118, 122, 124, 126, 142})
        EXPECT_TRUE(types.contains(type)) << "type " << type << " in the drawing";

    // Handles are new; references were kept through the objects they name.
    const LcHandle layer = lcDrwGetObjectByName(loaded, 1, QStringLiteral("CLASSE_é"));
    ASSERT_NE(layer, 0u);
    EXPECT_NE(layer, lcDrwGetObjectByName(drw, 1, QStringLiteral("CLASSE_é")));
    EXPECT_EQ(lcPropGetHandle(loaded, 511), layer);
    EXPECT_EQ(Str(layer, 1131), QStringLiteral("TIRETS"));
    lcDeleteDrawing(loaded);
}

// A native drawing of 200,000 blocks reads back whole: each table object's
// id is checked against those read before it through a set, not by a walk
// over all of them (some 2·10^10 comparisons here).
TEST_F(FileNative, DrawingOfVeryManyBlocksReadsBack)
{
    constexpr int kBlocks = 200000;
    QByteArray dxf("0\nSECTION\n2\nBLOCKS\n");
    for (int i = 0; i < kBlocks; ++i)
        dxf += "0\nBLOCK\n2\nB" + QByteArray::number(i) + "\n0\nPOINT\n10\n1\n20\n2\n0\nENDBLK\n";
    dxf += "0\nENDSEC\n0\nEOF\n";
    const QString source = path(QStringLiteral("blocks.dxf"));
    ASSERT_TRUE(WriteBytes(source, dxf));
    ASSERT_EQ(lcDrwLoad(drw, source, nullptr, 0), 1);
    const QString file = path(QStringLiteral("blocks.lcd"));
    ASSERT_NE(lcDrwSave(drw, file, 0, 0), 0);
    const LcHandle loaded = lcCreateDrawing();
    ASSERT_EQ(lcDrwLoad(loaded, file, nullptr, 0), 1);
    int blocks = 0;
    for (LcHandle b = lcDrwGetFirstObject(loaded, 5); b; b = lcDrwGetNextObject(loaded, b))
        ++blocks;
    EXPECT_EQ(blocks, kBlocks + 1) << "with the model space";
    EXPECT_NE(lcDrwGetObjectByName(loaded, 5, QStringLiteral("B199999")), 0u);
    lcDeleteDrawing(loaded);
}

TEST_F(FileNative, DataStringsKeepTheirSeparatorAndUserDataIsNotWritten)
{
    const LcHandle pl = Polyline({{0, 0}, {1, 0}, {1, 1}}, true);
    const QString data = QStringLiteral("LOT=12") + kYes + QStringLiteral("NOM=Église") + kYes;
    lcPropPutStr(pl, 3033, data);
    lcPropPutInt(pl, 3002, 0x5A5A5A5A);
    const QString file = path(QStringLiteral("data.lcd"));
    ASSERT_NE(lcDrwSave(drw, file, 0, 0), 0);
    EXPECT_FALSE(ReadBytes(file).contains(QByteArray("\x5A\x5A\x5A\x5A"))) << "user data stays out of files";
    const LcHandle loaded = lcCreateDrawing();
    ASSERT_EQ(lcDrwLoad(loaded, file, nullptr, 0), 1);
    const LcHandle again = lcBlockGetFirstEnt(lcPropGetHandle(loaded, 518));
    EXPECT_EQ(Str(again, 3033), data);
    EXPECT_EQ(lcPropGetInt(again, 3002), 0);
    lcDeleteDrawing(loaded);
}

struct NameCase {
    const char* label;
    const char* name;
};

class FileNativeNames : public FileNative, public ::testing::WithParamInterface<NameCase> {};

TEST_P(FileNativeNames, AnyNameButDxfAndDwgIsTheNativeFormat)
{
    lcBlockAddPoint(model, 1, 2);
    const QString file = path(QString::fromLatin1(GetParam().name));
    ASSERT_NE(lcDrwSave(drw, file, 0, 0), 0);
    EXPECT_TRUE(ReadBytes(file).startsWith(QByteArray("VQLCD\x1a\r\n", 8)));
    const LcHandle loaded = lcCreateDrawing();
    EXPECT_EQ(lcDrwLoad(loaded, file, nullptr, 0), 1);
    EXPECT_EQ(entityCount(loaded), 1);
    lcDeleteDrawing(loaded);
}

INSTANTIATE_TEST_SUITE_P(Names, FileNativeNames,
                         ::testing::Values(NameCase{"lcd", "a.lcd"}, NameCase{"LCD", "b.LCD"},
                                           NameCase{"vec", "c.vec"}, NameCase{"VEC", "d.VEC"},
                                           NameCase{"other", "e.dessin"}, NameCase{"none", "f"}),
                         [](const auto& info) { return std::string(info.param.label); });

// A small native file made by hand after the documented layout, so that the
// reader can be given what our writer never writes.
class NativeBytes {
public:
    NativeBytes()
    {
        m_out.append("VQLCD\x1a\r\n", 8);
        u32(1);
        u32(0);
    }
    NativeBytes& u8(uint8_t v) { m_out.append(char(v)); return *this; }
    NativeBytes& u32(uint32_t v) { m_out.append(reinterpret_cast<const char*>(&v), 4); return *this; }
    NativeBytes& i32(int32_t v) { m_out.append(reinterpret_cast<const char*>(&v), 4); return *this; }
    NativeBytes& f64(double v) { m_out.append(reinterpret_cast<const char*>(&v), 8); return *this; }
    NativeBytes& text(const char* s) { u32(uint32_t(std::strlen(s))); for (const char* p = s; *p; ++p) { m_out.append(*p); m_out.append('\0'); } return *this; }
    NativeBytes& section(const char tag[4], const QByteArray& body)
    {
        m_out.append(tag, 4);
        const uint64_t n = uint64_t(body.size());
        m_out.append(reinterpret_cast<const char*>(&n), 8);
        m_out.append(body);
        return *this;
    }
    NativeBytes& record(const QByteArray& body) { u32(uint32_t(body.size())); m_out.append(body); return *this; }
    const QByteArray& bytes() const { return m_out; }

private:
    QByteArray m_out;
};

QByteArray Body(const std::function<void(NativeBytes&)>& fill)
{
    NativeBytes b;
    fill(b);
    return b.bytes().mid(16);   // without the file header
}

// A block table record: id, name, description, data, category, parent, no
// numbers, base point.
QByteArray BlockRecord(int id, const char* name)
{
    return Body([&](NativeBytes& b) { b.i32(id).text(name).text("").text("").i32(0).i32(0).u32(0).f64(0).f64(0).f64(0); });
}

// A block reference of the model space's layer 0 showing block `shown`.
QByteArray RefRecord(int32_t shown, int32_t layerIndex = -1)
{
    return Body([&](NativeBytes& b) {
        b.i32(105).i32(layerIndex).i32(-1).text("ByLayer").text(" ").i32(1).text("").f64(0).f64(1).i32(0).u32(0);
        b.i32(shown).f64(0).f64(0).f64(1).f64(1).f64(0).u32(0);
    });
}

// Tables with `blocks` block records, the entities section with `perBlock`
// records per block, and the end.
QByteArray NativeFile(const QVector<QByteArray>& blocks, const QVector<QVector<QByteArray>>& perBlock,
                      uint32_t blockCountInEntities = UINT32_MAX)
{
    const QByteArray tables = Body([&](NativeBytes& b) {
        for (int kind : {2, 1, 3}) b.u8(uint8_t(kind)).u32(0);
        b.u8(5).u32(uint32_t(blocks.size()));
        for (const QByteArray& r : blocks) b.record(r);
        b.u8(6).u32(0).u8(7).u32(0);
    });
    const QByteArray entities = Body([&](NativeBytes& b) {
        b.u32(blockCountInEntities == UINT32_MAX ? uint32_t(perBlock.size()) : blockCountInEntities);
        for (const auto& list : perBlock) {
            b.u32(uint32_t(list.size()));
            for (const QByteArray& r : list) b.record(r);
        }
    });
    NativeBytes file;
    file.section("TABL", tables).section("ENTS", entities).section("END.", QByteArray());
    return file.bytes();
}

struct HostileCase {
    const char* label;
    QByteArray (*bytes)();
    int error;   // expected error code, 0 for "not 1"
};

const HostileCase kHostile[] = {
    {"ValidHandMade", [] { return NativeFile({BlockRecord(3, "*Model_Space"), BlockRecord(4, "A")}, {{RefRecord(1)}, {}}); }, -1},
    {"BlockShowsItself", [] { return NativeFile({BlockRecord(3, "*Model_Space"), BlockRecord(4, "A")}, {{}, {RefRecord(1)}}); }, 7},
    {"CycleThroughTwoBlocks", [] { return NativeFile({BlockRecord(3, "*Model_Space"), BlockRecord(4, "A"), BlockRecord(5, "B")}, {{RefRecord(1)}, {RefRecord(2)}, {RefRecord(1)}}); }, 7},
    {"ModelSpaceInItself", [] { return NativeFile({BlockRecord(3, "*Model_Space")}, {{RefRecord(0)}}); }, 7},
    {"BlockIndexOutOfRange", [] { return NativeFile({BlockRecord(3, "*Model_Space")}, {{RefRecord(5)}}); }, 3},
    {"LayerIndexOutOfRange", [] { return NativeFile({BlockRecord(3, "*Model_Space")}, {{RefRecord(-1, 9)}}); }, 3},
    {"NoBlocks", [] { return NativeFile({}, {}); }, 3},
    {"DuplicateIds", [] { return NativeFile({BlockRecord(3, "*Model_Space"), BlockRecord(3, "A")}, {{}, {}}); }, 3},
    {"IdOfTwo", [] { return NativeFile({BlockRecord(2, "*Model_Space")}, {{}}); }, 3},
    {"BlockCountDiffers", [] { return NativeFile({BlockRecord(3, "*Model_Space")}, {{}}, 2); }, 3},
    {"HugeCount", [] {
         QByteArray f = NativeFile({BlockRecord(3, "*Model_Space")}, {{}});
         const int at = int(f.indexOf("ENTS")) + 12 + 4;   // the model space's entity count
         f[at] = f[at + 1] = f[at + 2] = f[at + 3] = '\xff';
         return f;
     }, 3},
    {"HugeText", [] {
         QByteArray f = NativeFile({BlockRecord(3, "*Model_Space")}, {{}});
         const int at = int(f.indexOf("TABL")) + 12 + 5 * 3 + 5 + 4 + 4;   // the block name's length
         f[at + 3] = '\x7f';
         return f;
     }, 3},
    {"LaterVersion", [] { QByteArray f = NativeFile({BlockRecord(3, "*Model_Space")}, {{}}); f[8] = 9; return f; }, 5},
    {"NoEnd", [] { QByteArray f = NativeFile({BlockRecord(3, "*Model_Space")}, {{}}); return f.left(f.size() - 12); }, 3},
    {"NotOurs", [] { return QByteArray("0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n"); }, 5},
    {"Empty", [] { return QByteArray(); }, 0},
};

class FileNativeHostile : public FileNative, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(FileNativeHostile, RefusedWithoutTouchingTheDrawing)
{
    lcBlockAddPoint(model, 1, 1);
    const QString file = path(QStringLiteral("hostile.lcd"));
    ASSERT_TRUE(WriteBytes(file, GetParam().bytes()));
    const int result = lcDrwLoad(drw, file, nullptr, 0);
    if (GetParam().error < 0) {
        EXPECT_EQ(result, 1) << "the hand-made file itself is sound";
        EXPECT_EQ(entityCount(drw), 1);
        return;
    }
    EXPECT_EQ(result, 0);
    EXPECT_NE(lcGetErrorCode(), 1);
    if (GetParam().error > 0) {
        EXPECT_EQ(lcGetErrorCode(), GetParam().error);
    }
    EXPECT_EQ(entityCount(drw), 1) << "a failed load leaves the drawing as it was";
}

INSTANTIATE_TEST_SUITE_P(Files, FileNativeHostile, ::testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(FileNative, EveryTruncationIsRefused)
{
    buildRichDrawing();
    const QString full = path(QStringLiteral("full.lcd"));
    ASSERT_NE(lcDrwSave(drw, full, 0, 0), 0);
    const QByteArray bytes = ReadBytes(full);
    const QString cut = path(QStringLiteral("cut.lcd"));
    const LcHandle target = lcCreateDrawing();
    EXPECT_EQ(AcceptedTruncations(target, bytes, cut, bytes.size(), 512, 7), 0);
    lcDeleteDrawing(target);
}

TEST_F(FileNative, RandomAndDamagedBytesNeverCrash)
{
    buildRichDrawing();
    const QString full = path(QStringLiteral("full.lcd"));
    ASSERT_NE(lcDrwSave(drw, full, 0, 0), 0);
    const QByteArray bytes = ReadBytes(full);
    QRandomGenerator random(20240611);
    const QString file = path(QStringLiteral("damaged.lcd"));
    const LcHandle target = lcCreateDrawing();
    int refusedRandom = 0;
    for (int round = 0; round < 300; ++round) {
        ASSERT_TRUE(WriteBytes(file, Damaged(bytes, random, 1 + round % 8)));
        lcDrwLoad(target, file, nullptr, 0);   // either answer, but no crash

        QByteArray noise(random.bounded(1, 4096), '\0');
        for (char& c : noise)
            c = char(random.bounded(256));
        if (round % 2)
            noise.replace(0, 8, QByteArray("VQLCD\x1a\r\n", 8));   // past the magic
        ASSERT_TRUE(WriteBytes(file, noise));
        refusedRandom += lcDrwLoad(target, file, nullptr, 0) == 0;
    }
    EXPECT_EQ(refusedRandom, 300);
    lcDeleteDrawing(target);
}

} // namespace
