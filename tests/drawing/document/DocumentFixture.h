/*
 * Gives each test a live engine drawing in a shown window, with recorders that keep what the
 * document sends to the workspace. The engine is loaded once per suite, while every test
 * initialises it, connects the recorders, creates the document and shows its parent. The recorders
 * are connected before the document is created because creation already calls the layer window.
 * Teardown destroys the document while the services it talks to are still connected, and the
 * parent widget last. V, XRefs and WorkspaceServices are globals that point into the running test,
 * so they are cleared before the fixture object goes.
 */
#pragma once
// DocumentFixture.h: a drawing document of the real engine with its window in
// a parent widget (offscreen), the CAD view window's handler list, and
// recorders standing for the workspace windows the document talks to.
#include "drawing/binding/EngineBinding.h"
#include "drawing/document/Document.h"
#include "drawing/document/EventHandlers.h"
#include "drawing/document/PaintList.h"
#include "drawing/document/WorkspaceServices.h"
#include "drawing/document/XRefs.h"

#include "platform/ProgramDir.h"

#include <QApplication>
#include <QImage>
#include <QProgressBar>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace doctest {

// Every text written into each panel, in order.
class StatusRecorder : public cStatusBar {
public:
    void SetPanelText(int panel, const QString& text) override { texts[panel].append(text); }
    QString Last(int panel) const
    {
        // Looks up with find because operator[] would add an empty entry for a panel never
        // written, and tests check that texts is empty.
        const auto it = texts.find(panel);
        return it == texts.end() || it->second.isEmpty() ? QString() : it->second.last();
    }
    std::map<int, QStringList> texts;
};

class LayerWindowRecorder : public cLayerWindowService {
public:
    void Refresh(int32_t flag) override { refreshFlags.push_back(flag); }
    void FillTree() override { ++fillTrees; }
    void ResetGisLayers() override { ++resets; }
    std::vector<int32_t> refreshFlags;
    int fillTrees = 0;
    int resets = 0;
};

class SnapMenuRecorder : public cSnapMenu {
public:
    void ShowMenu(int, int) override { ++shown; }
    int shown = 0;
};

class DropDownRecorder : public cLayerDropDown {
public:
    void SetText(const QString& text) override { texts.append(text); }
    QStringList texts;
};

// Loads the engine of the program folder for the suite; each test gets a
// fresh document, made active, with its window in a shown 400 x 300 parent.
class DocumentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Comes before the load, which takes the engine library from the program folder.
        platform::SetProgramDirOverride(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR));
        ASSERT_EQ(LoadCadEngine(), 1) << "libvelcad.so of the program folder";
    }
    static void TearDownTestSuite()
    {
        UnloadCadEngine();
        platform::SetProgramDirOverride(QString());
    }

    void SetUp() override
    {
        lcInitialize();
        WorkspaceServices = stWorkspaceServices();
        WorkspaceServices.Handlers = &handlers;
        SetLayerWindow(&layerWindow);
        WorkspaceServices.SnapMenu = &snapMenu;
        WorkspaceServices.LayerDropDown = &dropDown;
        xrefs = std::make_unique<cXRef>();
        XRefs = xrefs.get();
        parent = std::make_unique<QWidget>();
        parent->resize(400, 300);
        document = std::make_unique<cV>(parent.get());
        V = document.get();
        ASSERT_TRUE(document->CreateWindowAndDrawing(parent.get(), 0, 0, 400, 300, 0));
        // Attached after the window exists, so text sent through StatusBar during creation is not
        // recorded.
        document->StatusBar = &status;
        document->ProgressBar = &progress;
        parent->show();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        xrefs.reset();
        XRefs = nullptr;
        document.reset();
        V = nullptr;
        LCmdRegistry = nullptr;
        SetLayerWindow(nullptr);
        WorkspaceServices = stWorkspaceServices();
        // The engine closes after the document is gone but before the parent, whose canvas
        // outlives the document.
        lcUninitialize(0);
        parent.reset();
        QApplication::processEvents();
    }

    LcHandle Drawing() const { return document->GetDrawing(); }
    LcHandle Window() const { return document->GetWindow(); }
    LcHandle Model() const { return document->GetModelSpace(); }
    QWidget* Canvas() const { return parent->findChild<QWidget*>(QStringLiteral("velcadCanvas")); }
    QImage Grab() const { return Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // A polyline of the model space through the points.
    LcHandle Polyline(std::initializer_list<std::pair<double, double>> points, bool closed = false,
                      LcHandle block = 0) const
    {
        // A block of 0 means the model space; any other handle receives the polyline itself.
        const LcHandle pl = lcBlockAddPolyline(block ? block : Model(), 0, closed ? 1 : 0, 0);
        for (const auto& p : points)
            lcPlineAddVer(pl, 0, p.first, p.second);
        return pl;
    }

    // The members the document points to stand before it: destruction runs in reverse order, so
    // they would outlive it even without TearDown.
    cEventHandlerList handlers;
    StatusRecorder status;
    LayerWindowRecorder layerWindow;
    SnapMenuRecorder snapMenu;
    DropDownRecorder dropDown;
    QProgressBar progress;
    std::unique_ptr<cXRef> xrefs;
    std::unique_ptr<QWidget> parent;
    std::unique_ptr<cV> document;
};

} // namespace doctest
