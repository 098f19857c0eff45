// WindowTestFixture.cpp: the shared fixture of the window, command and event tests.
#include "WindowTestFixture.h"

#include "drawing/binding/EngineBinding.h"

#include <QLineEdit>

namespace windowtest {

// The record is built on the first call and lives until the program ends. Callbacks registered as
// captureless lambdas can carry no state of their own, so they count through this reference.
Record& R()
{
    static Record r;
    return r;
}

std::vector<LcHandle>& Added()
{
    static std::vector<LcHandle> added;
    return added;
}

// ResetCallbacks drops this callback but leaves the list alone, so handles of an earlier test stay
// in it until the clear here.
void RecordAddedEntities()
{
    Added().clear();
    lcOnEventAddEntity([](LcHandle, int32_t, int32_t e) { Added().push_back(LcHandle(e)); });
}

void ResetCallbacks()
{
    R() = Record();
    lcOnEventSelection(nullptr);
    lcOnEventMouseDown(nullptr);
    lcOnEventCmdStart(nullptr);
    lcOnEventCmdFinish(nullptr);
    lcOnEventCmdMouseDown(nullptr);
    lcOnEventCmdString(nullptr);
    lcOnEventAddCommand(nullptr);
    lcOnEventPaint(nullptr);
    lcOnEventZoom(nullptr);
    lcOnEventAddEntity(nullptr);
    lcOnEventPropChanged(nullptr);
    lcEventsEnable(1);
}

// Both coordinates start at -1, so a call that writes nothing yields (-1, -1), a point outside the
// canvas.
QPoint PixelOf(LcHandle window, double x, double y)
{
    int32_t px = -1, py = -1;
    lcWndCoordFromDrw(window, x, y, &px, &py);
    return QPoint(px, py);
}

// The margins let slightly blended line pixels pass: 255,0,0 counts as red, while the grey
// 128,128,128 fails on its red part.
bool IsRed(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80;
}

void WindowFixture::SetUp()
{
    // The engine of this build, through the program's own binding.
    if (!IsCadEngineLoaded()) {
        ASSERT_EQ(LoadCadEngine(QStringLiteral(VELQUEN_ENGINE_LIBRARY)), 1);
    }
    lcInitialize();
    ResetCallbacks();
    parent = std::make_unique<QWidget>();
    parent->resize(400, 300);
    // Events stay off while the window and its drawing are made, then come back on before the
    // parent is shown.
    lcEventsEnable(0);
    window = lcCreateWindow(parent.get(), 0, 0, 0, 400, 300);
    drawing = lcCreateDrawing();
    lcDrwNew(drawing, u"", window);
    lcEventsEnable(1);
    parent->show();
    QApplication::processEvents();
}

// The engine is shut down while the parent still lives. Were the parent destroyed first, Qt would
// delete its children with it and the check for leftover widgets would prove nothing.
void WindowFixture::TearDown()
{
    lcWndStopCommand(window);
    lcDeleteDrawing(drawing);
    ResetCallbacks();
    // Every test starts from an engine without windows or registered commands.
    lcUninitialize(0);
    EXPECT_TRUE(parent->findChildren<QWidget*>().isEmpty());
    parent.reset();
    QApplication::processEvents();
}

QWidget* WindowFixture::canvas() const
{
    return parent->findChild<QWidget*>(QStringLiteral("velcadCanvas"));
}

QImage WindowFixture::grab() const
{
    return canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// An empty result means either an empty prompt or no prompt label at all.
QString WindowFixture::prompt() const
{
    auto* label = parent->findChild<QLabel*>(QStringLiteral("velcadPrompt"));
    return label ? label->text() : QString();
}

LcHandle WindowFixture::addRedPolyline(std::initializer_list<std::pair<double, double>> points, bool closed)
{
    const LcHandle pl = lcBlockAddPolyline(modelSpace(), 0, closed ? 1 : 0, 0);
    for (const auto& p : points)
        lcPlineAddVer(pl, 0, p.first, p.second);
    lcPropPutStr(pl, 3003, u"255,0,0");
    return pl;
}

void WindowFixture::typeLine(const QString& text)
{
    QTest::keyClicks(canvas(), text);
    QTest::keyClick(canvas(), Qt::Key_Return);
}

} // namespace windowtest
