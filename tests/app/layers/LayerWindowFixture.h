#pragma once
// LayerWindowFixture.h: the main window with its layer table window over the
// real engine, and the reading of a real exchange into its drawing.
#include "tests/app/AppFixture.h"

#include "app/layers/LayerWindow.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/wrappers/TableObjects.h"
#include "edigeo/Reader.h"

namespace apptest {

inline const QString kEdab01 = QStringLiteral(VELQUEN_TESTDATA_DIR "/edigeo/geotools-EDAB01/E000AB01.THF");

class LayerWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        window = dynamic_cast<TTFLayer*>(TFLayer);
        ASSERT_NE(window, nullptr);
        ASSERT_NE(V, nullptr);
        drawing = V->GetDrawing();
    }
    void TearDown() override
    {
        LayerRefreshFlag = 0;
        MainWindowTest::TearDown();
    }
    void ReadEdab01()
    {
        main->Reader->ExchangePaths << kEdab01;
        main->Reader->ExchangeArchives << QString();
        main->Reader->ExchangeStates += u'0';
        main->Reader->SetMode(1);
        main->Reader->ReadLots(0);
    }
    LcHandle AddLayer(const QString& name)
    {
        cLayer layer;
        return layer.FindOrAdd(drawing, name, QStringLiteral("7"), 0, 0);
    }

    TTFLayer* window = nullptr;
    LcHandle drawing = 0;
};

// The window shown, with the tree's look-ups and the grouping button driven.
class LayerTreeWindowTest : public LayerWindowTest {
protected:
    void SetUp() override
    {
        LayerWindowTest::SetUp();
        window->show();
        QApplication::processEvents();
    }
    QTreeWidgetItem* Node(const QString& text) const
    {
        const QList<QTreeWidgetItem*> found = window->TVLayer->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    QStringList TopTexts() const
    {
        QStringList texts;
        for (int i = 0; i < window->TVLayer->topLevelItemCount(); ++i)
            texts << window->TVLayer->topLevelItem(i)->text(0);
        return texts;
    }
    // The grouping button answered with the name; the layer of that name.
    cLayer Group(const QString& name)
    {
        static QString asked;
        asked = name;
        window->AskGroupName = [](QWidget*) { return asked; };
        window->bGrouper->click();
        return cLayer(FindTableObject(drawing, name, LC_OBJ_LAYER));
    }
};

} // namespace apptest
