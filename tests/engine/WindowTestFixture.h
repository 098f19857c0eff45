#pragma once
// WindowTestFixture.h: an engine window in a parent widget, offscreen, with a
// fresh drawing, for the window, command and event tests; callbacks record
// what the engine raised into one global record.
#include "engine/lcapi.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace windowtest {

struct Record {
    int selectionEvents = 0;
    int32_t selection[6] = {};
    bool clearInsideSelection = false;
    int mouseDowns = 0;
    int lastButton = -1, lastFlags = -1;
    int mouseDownAnswer = 0;
    int cmdStarts = 0, cmdFinishes = 0, cmdMouseDowns = 0, cmdStrings = 0;
    int lastCmdButton = -1;
    int exitCallsOnRightButton = 0;
    LcHandle startedCommand = 0, finishedCommand = 0;
    std::u16string lastString;
    int addCommandEvents = 0;
    LcHandle addCommandWindow = 0;
    LcHandle registered = 0;
    int paintEvents = 0;
    bool paintCircle = false;
    int zoomEvents = 0;
    int addEntityEvents = 0;
    LcHandle addedEntity = 0;
    int propChanged = 0;
};

Record& R();
void ResetCallbacks();

// Entities the engine reported made (event 20), in order, once
// RecordAddedEntities has cleared the list and registered the callback.
std::vector<LcHandle>& Added();
void RecordAddedEntities();

// Pixel of a drawing point in the canvas (through lcWndCoordFromDrw).
QPoint PixelOf(LcHandle window, double x, double y);
bool IsRed(QRgb c);

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QWidget* canvas() const;
    QImage grab() const;
    QString prompt() const;
    LcHandle modelSpace() const { return lcDrwGetFirstObject(drawing, 5); }
    LcHandle view() const { return lcPropGetHandle(window, 302); }
    LcHandle addRedPolyline(std::initializer_list<std::pair<double, double>> points, bool closed = false);
    void typeLine(const QString& text);

    std::unique_ptr<QWidget> parent;
    LcHandle window = 0;
    LcHandle drawing = 0;
};

} // namespace windowtest
