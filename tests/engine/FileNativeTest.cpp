// FileNativeTest.cpp: the engine's own drawing file through the C interface:
// a full round trip of a drawing holding every entity kind (dump of every
// object and property before and after), data strings with U+00FF, user
// data left out, the names it answers to, and files that must be refused
// (truncated, random, cyclic blocks, bad counts and references).
#include "FileTestSupport.h"

#include <QRandomGenerator>
#include <QSet>
#include <cstring>

using namespace enginetest;
using namespace filetest;

namespace {

using AddTinFn = LcHandle (*)(LcHandle);
using AddAttFn = LcHandle (*)(LcHandle, LcText, LcText, LcText, double, double, double, double);

const QString kYes = QString(QChar(0xFF));   // the data string separator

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

    // A drawing with every entity kind (the DXF fixture brings the kinds that
    // only files make), table objects with all their fields set, numbers the
    // engine does not interpret on every object, data strings and user data.
    void buildRichDrawing()
    {
        ASSERT_TRUE(WriteBytes(path(QStringLiteral("every.dxf")), EveryEntityDxf()));
        ASSERT_EQ(lcDrwLoad(drw, path(QStringLiteral("every.dxf")), nullptr, 0), 1);
        model = lcPropGetHandle(drw, 518);
        const LcHandle dashed = lcDrwGetObjectByName(drw, 2, QStringLiteral("TIRETS"));
        ASSERT_NE(dashed, 0u);
        const LcHandle layer = lcDrwAddLayer(drw, QStringLiteral("CLASSE_é"), QStringLiteral("255,0,0"), dashed, 3);
        ASSERT_NE(layer, 0u);
        lcPropPutBool(layer, 1133, 1);
        lcPropPutBool(layer, 1134, 0);
        lcPropPutBool(layer, 1135, 0);
        lcPropPutStr(layer, 1003, QStringLiteral("Bâti dur"));
        lcPropPutStr(layer, 1015, QStringLiteral("COL=000\\1\\2|") + kYes);
        lcPropPutInt(layer, 1016, 1004);
        lcPropPutInt(layer, 1017, -2);
        lcPropPutInt(layer, 1018, 1);
        lcPropPutInt(layer, 1019, 255);
        lcPropPutInt(layer, 1020, 0);
        lcPropPutStr(layer, 1126, QStringLiteral("255,0,0"));
        lcPropPutInt(layer, 1129, 0x00FF00);
        lcPropPutHandle(drw, 511, layer);
        const LcHandle style = lcDrwAddTextStyle(drw, QStringLiteral("Légende"), QStringLiteral("DejaVu Sans"));
        for (int n = 1177; n <= 1180; ++n)
            lcPropPutFloat(style, n, n / 100.0);
        lcPropPutInt(style, 1181, 3);
        lcPropPutBool(style, 1182, 1);
        lcPropPutBool(style, 1183, 0);
        lcPropPutFloat(style, 1184, 0.25);
        lcPropPutFloat(style, 1185, 4.5);

        const LcHandle sym = lcDrwAddBlock(drw, QStringLiteral("SYM"), 1.5, -2.5);
        Polyline({{0, 0}, {1, 1}}, false, sym);
        lcBlockAddPoint(sym, 0.5, 0.5);

        const LcHandle pl = Polyline({{0, 0, 0.5}, {10, 0}, {10, 10, -1}, {20, 20}, {30, 20}, {30, 30}}, true);
        lcPropPutBool(lcPlineGetVer(pl, 2), 5005, 1);   // two paths
        lcPropPutFloat(lcPlineGetVer(pl, 1), 5003, 12.5);
        lcPropPutFloat(lcPlineGetVer(pl, 3), 5011, 0.2);
        lcPropPutFloat(lcPlineGetVer(pl, 3), 5012, 0.4);
        lcPropPutInt(lcPlineGetVer(pl, 4), 7001, 44);
        lcPropPutBool(pl, 3312, 1);
        lcPropPutBool(pl, 3311, 1);
        lcPropPutInt(pl, 3009, 5);
        lcPropPutStr(pl, 3004, QStringLiteral("0,255,0"));
        lcPropPutStr(pl, 3003, QStringLiteral("1"));
        lcPropPutStr(pl, 3033, QStringLiteral("LOT=0") + kYes + QStringLiteral("IDU=é") + kYes);
        lcPropPutInt(pl, 3016, 7);   // an id another entity has too
        lcPropPutBool(pl, 3019, 1);
        lcPropPutInt(pl, 3022, 20);
        lcPropPutInt(pl, 3001, 12);
        lcPropPutInt(pl, 3010, 0x808080);
        lcPropPutInt(pl, 3011, 0x0000FF);
        lcPropPutInt(pl, 3002, 123456);   // user data: never written

        const LcHandle point = lcBlockAddPoint(model, 3.25, -4.75);
        lcPropPutFloat(point, 3035, 9.5);
        lcPropPutInt(point, 3107, 35);
        lcPropPutFloat(point, 3106, 2.0);
        lcPropPutBool(point, 3105, 1);
        lcPropPutBool(point, 3108, 1);
        lcPropPutInt(point, 3016, 7);
        lcBlockAddRect(model, 1, 2, 3, 4, 0.3, 0);
        const LcHandle text = lcBlockAddText2(model, QStringLiteral("Château ÿ"), 5, 6, 4, 2.5, 0.8, 0.7, 0);
        lcPropPutHandle(text, 3401, style);
        const LcHandle ref = lcBlockAddBlockRef(model, sym, 100, 200, 2, 0.25);
        lcPropPutFloat(ref, 3537, 3.0);
        auto addAtt = EngineFunction<AddAttFn>("lcBlkRefAddAtt");
        ASSERT_NE(addAtt, nullptr);
        const LcHandle att = addAtt(ref, u"NUM", u"Numéro", u"12 bis", 101, 201, 1.5, 0.25);
        ASSERT_NE(att, 0u);
        lcPropPutStr(att, 3033, QStringLiteral("K=v") + kYes);
        const LcHandle hatch = lcBlockAddHatch(model, QStringLiteral("ANSI31"), QStringLiteral("/x/hatches.pat"), 2, 0.5);
        lcHatchBoundStart(hatch);
        for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 4.0}})
            lcHatchBoundPoint(hatch, x, y);
        lcHatchBoundEndLoop(hatch);
        for (auto [x, y] : {std::pair{1.0, 1.0}, {2.0, 1.0}, {2.0, 2.0}, {1.0, 2.0}})
            lcHatchBoundPoint(hatch, x, y);
        lcHatchBoundEnd(hatch);
        auto addTin = EngineFunction<AddTinFn>("lcBlockAddTIN");
        ASSERT_NE(addTin, nullptr);
        const LcHandle tin = addTin(model);
        lcTinAddPoint(tin, 0, 1.125, 2.25, 3.5);
        lcTinAddPoint(tin, 0, -1, -2, -3);
        lcPropPutFloat(lcTinPointGetFirst(tin), 7002, 0.5);
        lcEntToBottom(text);   // draw order is kept, not creation order
        const LcHandle gone = lcBlockAddPoint(model, 99, 99);
        lcEntErase(gone, 0);

        const LcHandle view = lcPropGetHandle(drw, 517);
        lcPropPutBool(view, 1381, 1);
        lcPropPutBool(view, 1383, 1);
        lcPropPutInt(view, 1384, 0x3F);
        lcPropPutBool(view, 1386, 1);
        lcPropPutFloat(view, 1374, 2.5);
        lcPropPutInt(drw, 414, 0xFFFFFF);
        lcPropPutInt(drw, 418, 255);
        lcPropPutInt(drw, 429, 35);
        lcPropPutFloat(drw, 430, 2.0);
        lcPropPutStr(drw, 501, QStringLiteral("10,20,30"));
        lcPropPutInt(drw, 560, 4);

        // Numbers the engine keeps without a meaning, on every object.
        const DrawingDump names(drw);
        QVector<LcHandle> all{drw};
        for (int kind : {1, 2, 3, 5, 6, 7})
            for (LcHandle o = lcDrwGetFirstObject(drw, kind); o; o = lcDrwGetNextObject(drw, o))
                all << o;
        for (LcHandle b = lcDrwGetFirstObject(drw, 5); b; b = lcDrwGetNextObject(drw, b))
            for (LcHandle e = lcBlockGetFirstEnt(b); e; e = lcBlockGetNextEnt(b, e))
                all << e;
        for (LcHandle o : all) {
            lcPropPutInt(o, 7003, -17);
            lcPropPutFloat(o, 7004, 1.0 / 3.0);
            lcPropPutStr(o, 7005, QStringLiteral("ÿ é ") + QString(QChar(0x20AC)));
            lcPropPutBool(o, 7006, 1);
            lcPropPutHandle(o, 7007, layer);
            lcPropPutHandle(o, 7008, pl);
        }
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
    int accepted = 0;
    for (qsizetype n = 0; n < bytes.size(); n += n < 512 ? 1 : 7) {
        ASSERT_TRUE(WriteBytes(cut, bytes.left(n)));
        accepted += lcDrwLoad(target, cut, nullptr, 0);
    }
    EXPECT_EQ(accepted, 0);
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
        QByteArray damaged = bytes;
        for (int k = 0; k < 1 + round % 8; ++k)
            damaged[random.bounded(int(damaged.size()))] = char(random.bounded(256));
        ASSERT_TRUE(WriteBytes(file, damaged));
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
