#pragma once
// CommandsFixture.h: the main window shown over the real engine, with the
// program's commands registered in its document's window, and the ways a
// user drives them: clicks and moves in the canvas, texts typed in the
// command strip, the prompt read back.
#include "tests/app/AppFixture.h"

#include "app/cadview/CommandRegistry.h"
#include "drawing/binding/EngineIds.h"

#include <QLineEdit>
#include <QTest>

namespace apptest {

class CommandsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        main->resize(1000, 700);
        ShowMain();
        ASSERT_NE(V, nullptr);
        ASSERT_NE(Canvas(), nullptr);
        // A frame of 100 drawing units fills the window.
        lcBlockAddLine(V->GetModelSpace(), 0, 0, 100, 100);
        V->ZoomExtents();
        QApplication::processEvents();
    }
    cLCmd* Registry() const { return G->Commands.get(); }
    ccCmd* Command(int32_t id) const { return Registry()->FindById(id); }
    QWidget* Canvas() const { return main->Panel1->findChild<QWidget*>(QStringLiteral("velcadCanvas")); }
    QLineEdit* Input() const { return main->Panel1->findChild<QLineEdit*>(QStringLiteral("velcadInput")); }
    QString Prompt() const
    {
        const QLabel* prompt = main->Panel1->findChild<QLabel*>(QStringLiteral("velcadPrompt"));
        return prompt ? prompt->text() : QString();
    }
    // The window property of the running command (0 when none).
    LcHandle Running() const { return lcPropGetHandle(V->GetWindow(), 308); }

    void Type(const QString& text)
    {
        Input()->setFocus();
        Input()->setText(text);
        QTest::keyClick(Input(), Qt::Key_Return);
        QApplication::processEvents();
    }
    void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(Canvas(), button, Qt::NoModifier, at);
        QApplication::processEvents();
    }
    void Move(QPoint at)
    {
        QTest::mouseMove(Canvas(), at);
        QApplication::processEvents();
    }
    // The canvas pixel of a drawing point.
    QPoint ToPixels(double x, double y) const
    {
        int32_t px = 0, py = 0;
        lcWndCoordFromDrw(V->GetWindow(), x, y, &px, &py);
        return QPoint(px, py);
    }
    // The drawing length of one pixel.
    double PixelSize() const { return 10.0 / std::max(1, ToPixels(10, 0).x() - ToPixels(0, 0).x()); }
    int32_t ModelCount() const
    {
        int32_t n = 0;
        const LcHandle model = V->GetModelSpace();
        for (LcHandle e = lcBlockGetFirstEnt(model); e != 0; e = lcBlockGetNextEnt(model, e))
            ++n;
        return n;
    }
};

} // namespace apptest
