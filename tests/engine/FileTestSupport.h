#pragma once
// FileTestSupport.h: helpers of the file tests: a dump of every object and
// property of a drawing through the C interface, a DXF that holds every
// entity kind the reader knows, temporary folders and the independent
// readers (ezdxf and GDAL, run as programs).
#include "EngineFixture.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <string>

namespace filetest {

// An entry point of the engine that the binding does not wrap.
template <class Fn>
Fn EngineFunction(const char* name)
{
    for (int i = 0; i < kCadEngineSlotCount; ++i)
        if (std::string(CadEngineSlotName(i)) == name)
            return reinterpret_cast<Fn>(CadEngineSlotAddress(i));
    return nullptr;
}

// Every property of every object, one line each ("T1.2:1125=..."), with
// handles written as the place of the object they name, so that two
// drawings with the same content give the same dump whatever their handles.
class DrawingDump {
public:
    // Numbers a file does not keep: user data (3002), the selection mark
    // (3029), the drawing's file name (402), what its last read left out
    // (403) and the work of its searches by name (404).
    static bool Transient(int number)
    {
        return number == 3002 || number == 3029 || number == 402 || number == 403 || number == 404;
    }

    explicit DrawingDump(LcHandle drw) : m_drw(drw)
    {
        m_names.insert(drw, QStringLiteral("drawing"));
        for (int kind : {1, 2, 3, 5, 6, 7}) {
            int i = 0;
            for (LcHandle o = lcDrwGetFirstObject(drw, kind); o; o = lcDrwGetNextObject(drw, o))
                m_names.insert(o, QStringLiteral("T%1.%2").arg(kind).arg(i++));
        }
        int b = 0;
        for (LcHandle block = lcDrwGetFirstObject(drw, 5); block; block = lcDrwGetNextObject(drw, block), ++b) {
            int i = 0;
            for (LcHandle e = lcBlockGetFirstEnt(block); e; e = lcBlockGetNextEnt(block, e), ++i) {
                const QString name = QStringLiteral("E%1.%2").arg(b).arg(i);
                m_names.insert(e, name);
                int a = 0;
                for (LcHandle att = lcBlkRefGetFirstAtt(e); att; att = lcBlkRefGetNextAtt(e, att))
                    m_names.insert(att, name + QStringLiteral("a%1").arg(a++));
            }
        }
        build();
    }
    const QStringList& lines() const { return m_lines; }

private:
    QString value(LcHandle h, int n) const
    {
        const LcHandle ref = lcPropGetHandle(h, n);
        const int i = lcPropGetInt(h, n);
        const QString s = lcPropGetQString(h, n);
        // A handle value reads as the name of its object, an integer as its digits.
        if (ref != 0 && s != QString::number(i))
            return QStringLiteral("H:") + m_names.value(ref, QStringLiteral("?")) + u'|' + s;
        return QStringLiteral("I:%1|B:%2|F:%3|S:")
                   .arg(i)
                   .arg(lcPropGetBool(h, n))
                   .arg(QString::number(lcPropGetFloat(h, n), 'g', 17))
               + s;
    }
    // The numbers of `ranges` and every number the object says it answers.
    void object(const QString& name, LcHandle h, std::initializer_list<std::pair<int, int>> ranges)
    {
        QSet<int> numbers;
        for (const auto& [from, to] : ranges)
            for (int n = from; n <= to; ++n)
                numbers.insert(n);
        if (m_count && m_number)
            for (int i = 0, n = m_count(h); i < n; ++i) {
                LcBool computed = 0;
                numbers.insert(m_number(h, i, &computed));
            }
        QList<int> sorted = numbers.values();
        std::sort(sorted.begin(), sorted.end());
        for (int n : sorted)
            if (!Transient(n))
                m_lines << name + u':' + QString::number(n) + u'=' + value(h, n);
    }
    void build()
    {
        object(QStringLiteral("drawing"), m_drw, {{400, 600}, {7000, 7010}});
        for (int kind : {1, 2, 3, 5, 6, 7})
            for (LcHandle o = lcDrwGetFirstObject(m_drw, kind); o; o = lcDrwGetNextObject(m_drw, o))
                object(m_names.value(o), o, {{1000, 1400}, {3026, 3026}, {7000, 7010}});
        for (LcHandle block = lcDrwGetFirstObject(m_drw, 5); block; block = lcDrwGetNextObject(m_drw, block))
            for (LcHandle e = lcBlockGetFirstEnt(block); e; e = lcBlockGetNextEnt(block, e))
                entity(m_names.value(e), e);
    }
    void entity(const QString& name, LcHandle e)
    {
        object(name, e, {{3000, 4130}, {4500, 4520}, {7000, 7010}});
        for (int i = 0;; ++i) {
            const LcHandle v = lcPlineGetVer(e, i);
            if (!v)
                break;
            object(name + QStringLiteral("v%1").arg(i), v, {{5000, 5030}, {7000, 7010}});
        }
        for (int i = 0;; ++i) {
            const LcHandle v = lcMlineGetVer(e, i);
            if (!v)
                break;
            object(name + QStringLiteral("m%1").arg(i), v, {{5000, 5030}});
        }
        int a = 0;
        for (LcHandle att = lcBlkRefGetFirstAtt(e); att; att = lcBlkRefGetNextAtt(e, att))
            object(name + QStringLiteral("a%1").arg(a++), att, {{3000, 3999}, {7000, 7010}});
        int t = 0;
        for (LcHandle p = lcTinPointGetFirst(e); p; p = lcTinPointGetNext(e, p))
            object(name + QStringLiteral("t%1").arg(t++), p, {{5050, 5060}, {7000, 7010}});
        int total = 0;
        for (int loop = 0;; ++loop) {
            const int n = lcHatchGetLoopSize(e, loop);
            if (n <= 0)
                break;
            m_lines << name + QStringLiteral(":loop%1=%2").arg(loop).arg(n);
            total += n;
        }
        for (int i = 0; i < total; ++i) {
            double x = 0, y = 0;
            lcHatchGetPoint(e, i, &x, &y);
            m_lines << name + QStringLiteral(":hatch%1=%2,%3").arg(i).arg(x, 0, 'g', 17).arg(y, 0, 'g', 17);
        }
    }

    using CountFn = int32_t (*)(LcHandle);
    using NumberFn = int32_t (*)(LcHandle, int32_t, LcBool*);
    const CountFn m_count = EngineFunction<CountFn>("lcPropCount");
    const NumberFn m_number = EngineFunction<NumberFn>("lcPropNumber");
    LcHandle m_drw;
    QHash<LcHandle, QString> m_names;
    QStringList m_lines;
};

// The first line where two dumps differ ("" when equal).
inline QString FirstDifference(const QStringList& a, const QStringList& b)
{
    for (int i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return QStringLiteral("before: ") + a[i] + QStringLiteral("\nafter:  ") + b[i];
    if (a.size() != b.size())
        return QStringLiteral("%1 lines before, %2 after").arg(a.size()).arg(b.size());
    return QString();
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// `bytes` with `changes` bytes replaced at random places.
inline QByteArray Damaged(QByteArray bytes, QRandomGenerator& random, int changes)
{
    for (int k = 0; k < changes && !bytes.isEmpty(); ++k)
        bytes[random.bounded(int(bytes.size()))] = char(random.bounded(256));
    return bytes;
}

// How many of the first `end` prefixes of `bytes` (every length up to
// `fine`, then every `step`th) load into `target` from `file`.
inline int AcceptedTruncations(LcHandle target, const QByteArray& bytes, const QString& file, qsizetype end,
                               qsizetype fine, qsizetype step)
{
    int accepted = 0;
    for (qsizetype n = 0; n < end; n += n < fine ? 1 : step) {
        if (!WriteBytes(file, bytes.left(n)))
            return -1;
        accepted += lcDrwLoad(target, file, nullptr, 0);
    }
    return accepted;
}

// Runs the system's Python (the one with ezdxf and osgeo) on a script;
// answers its standard output, or fails the test with its error output.
inline QString RunPython(const QString& script, const QStringList& args = {})
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args);
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        ADD_FAILURE() << "python: " << p.readAllStandardError().toStdString();
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A DXF (R12 style, no handles) with every entity the reader knows, in the
// model space and in two blocks, accented texts included (ANSI 1252).
inline QByteArray EveryEntityDxf()
{
    static const char kText[] = R"(0
SECTION
2
HEADER
9
$ACADVER
1
AC1009
9
$DWGCODEPAGE
3
ANSI_1252
9
$PDMODE
70
35
9
$PDSIZE
40
2.0
0
ENDSEC
0
SECTION
2
TABLES
0
TABLE
2
LTYPE
0
LTYPE
2
TIRETS
70
0
3
Tirets __ __
72
65
73
2
40
1.5
49
1.0
49
-0.5
0
ENDTAB
0
TABLE
2
LAYER
0
LAYER
2
0
70
0
62
7
6
CONTINUOUS
0
LAYER
2
B\U+00C2TI
70
4
62
-3
420
16744448
6
TIRETS
370
50
290
0
0
LAYER
2
ROUTE
70
0
62
5
6
CONTINUOUS
0
ENDTAB
0
TABLE
2
STYLE
0
STYLE
2
TITRE
70
0
3
arial.ttf
0
ENDTAB
0
ENDSEC
0
SECTION
2
BLOCKS
0
BLOCK
2
CROIX
70
2
10
1.0
20
2.0
30
0.0
0
LINE
8
0
10
0.0
20
2.0
11
2.0
21
2.0
0
LINE
8
0
10
1.0
20
1.0
11
1.0
21
3.0
0
ATTDEF
8
0
10
0
20
0
40
1
1
x
2
NUM
3
Numero
70
0
0
ENDBLK
0
BLOCK
2
DOUBLE
70
0
10
0.0
20
0.0
30
0.0
0
INSERT
8
0
2
CROIX
10
5.0
20
5.0
0
CIRCLE
8
0
10
0.0
20
0.0
40
0.5
0
ENDBLK
0
ENDSEC
0
SECTION
2
ENTITIES
0
LINE
8
ROUTE
62
1
10
10.0
20
20.0
30
1.5
11
30.0
21
40.0
31
2.5
0
POINT
8
0
10
3.0
20
4.0
30
5.0
0
CIRCLE
8
ROUTE
10
100.0
20
200.0
40
7.5
0
ARC
8
ROUTE
10
50.0
20
60.0
40
5.0
50
30.0
51
120.0
0
ELLIPSE
8
0
10
0.0
20
0.0
30
0.0
11
4.0
21
0.0
31
0.0
40
0.5
41
0.0
42
3.14159265358979
0
LWPOLYLINE
8
B\U+00C2TI
90
4
70
1
10
0.0
20
0.0
10
10.0
20
0.0
42
1.0
10
10.0
20
10.0
10
0.0
20
10.0
1001
VELQUEN
1000
LOT=3)" "\xFF" R"(IDU=A1)" "\xFF" R"(
0
POLYLINE
8
ROUTE
66
1
70
0
10
0.0
20
0.0
30
0.0
0
VERTEX
8
ROUTE
10
1.0
20
1.0
0
VERTEX
8
ROUTE
10
2.0
20
1.0
42
-0.5
0
VERTEX
8
ROUTE
10
3.0
20
2.0
0
SEQEND
0
TEXT
8
0
10
7.0
20
8.0
40
2.5
1
Ch)" "\xE2" R"(teau d'eau %%d
7
TITRE
50
90.0
72
1
73
2
11
9.0
21
9.5
0
MTEXT
8
0
10
20.0
20
30.0
40
1.5
41
12.0
71
7
3
Premi)" "\xE8" R"(re ligne\P{\fArial;se
1
conde}
0
INSERT
8
ROUTE
66
1
2
CROIX
10
40.0
20
50.0
41
2.0
42
2.0
50
45.0
0
ATTRIB
8
ROUTE
10
40.0
20
50.0
40
1.0
1
12
2
NUM
70
0
0
SEQEND
0
INSERT
8
0
2
DOUBLE
10
-5.0
20
-5.0
0
HATCH
8
B\U+00C2TI
2
SOLID
70
1
71
0
91
2
92
3
72
0
73
1
93
4
10
0.0
20
0.0
10
20.0
20
0.0
10
20.0
20
20.0
10
0.0
20
20.0
97
0
92
1
93
2
72
1
10
5.0
20
5.0
11
15.0
21
5.0
72
2
10
10.0
20
5.0
40
5.0
50
0.0
51
180.0
73
1
97
0
75
0
76
1
98
0
0
SOLID
8
0
10
0.0
20
0.0
11
1.0
21
0.0
12
0.0
22
1.0
13
1.0
23
1.0
0
3DFACE
8
0
10
0.0
20
0.0
30
1.0
11
1.0
21
0.0
31
1.0
12
1.0
22
1.0
32
1.0
13
0.0
23
1.0
33
1.0
70
5
0
SPLINE
8
0
70
8
0
ENDSEC
0
EOF
)";
    return QByteArray(kText);
}

using AddTinFn = LcHandle (*)(LcHandle);
using AddAttFn = LcHandle (*)(LcHandle, LcText, LcText, LcText, double, double, double, double);

inline const QString kYes = QString(QChar(0xFF));   // the data string separator

// A polyline of `block` through the points (x, y, bulge).
inline LcHandle PolylineOf(LcHandle block, const std::vector<enginetest::Point2>& points, bool closed)
{
    const LcHandle pl = lcBlockAddPolyline(block, 0, closed ? 1 : 0, 0);
    for (const enginetest::Point2& p : points)
        lcPlineAddVer2(pl, 0, p.x, p.y, p.bulge, 0, 0);
    return pl;
}

// A drawing with every entity kind (the DXF fixture brings the kinds that
// only files make), table objects with all their fields set, numbers the
// engine does not interpret on every object, data strings and user data.
inline void BuildRichDrawing(LcHandle drw, const QString& folder)
{
    const QString every = folder + QStringLiteral("/every.dxf");
    ASSERT_TRUE(WriteBytes(every, EveryEntityDxf()));
    ASSERT_EQ(lcDrwLoad(drw, every, nullptr, 0), 1);
    const LcHandle model = lcPropGetHandle(drw, 518);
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
    PolylineOf(sym, {{0, 0}, {1, 1}}, false);
    lcBlockAddPoint(sym, 0.5, 0.5);

    const LcHandle pl = PolylineOf(model, {{0, 0, 0.5}, {10, 0}, {10, 10, -1}, {20, 20}, {30, 20}, {30, 30}}, true);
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


} // namespace filetest
