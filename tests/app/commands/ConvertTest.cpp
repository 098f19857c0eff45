// ConvertTest.cpp: the "SYSCONVERT" command: both system lists of the
// coordinate-system toolbar filled, the toolbar docked on the main window's
// top dock during the run, shown there, and back on the CAD view window after it.
#include "tests/app/commands/CommandsFixture.h"

#include "app/cadview/FormG.h"
#include "app/commands/Convert.h"

#include <QComboBox>
#include <QToolBar>

#include <algorithm>

namespace {

using namespace apptest;

using Convert = CommandsTest;

TEST_F(Convert, DocksTheToolbarWithBothListsFilled)
{
    QWidget* home = G->tbConvert->parentWidget();
    ASSERT_NE(V->TopDock, nullptr);
    EXPECT_EQ(V->TopDock, main->dTop) << "the main window's top dock";
    ASSERT_NE(home, V->TopDock);
    ASSERT_FALSE(G->isVisible());
    Type(QStringLiteral("SYSCONVERT"));
    auto* command = static_cast<ccConvert*>(Command(30006));
    ASSERT_EQ(Running(), command->Handle);
    EXPECT_EQ(G->tbConvert->parentWidget(), main->dTop);
    EXPECT_TRUE(G->tbConvert->isVisible()) << "on the shown main window, the CAD view window hidden";
    GeoConversion::SystemList systems;
    FillSystemList(command->Conversion, systems);
    ASSERT_GT(systems.size(), 1);
    for (QComboBox* list : {G->cbSource, G->cbDest}) {
        ASSERT_EQ(list->count(), systems.size());
        for (int i = 0; i < list->count(); ++i) {
            EXPECT_EQ(list->itemText(i), systems[i].text);
            EXPECT_EQ(list->itemData(i).toInt(), systems[i].object);
        }
    }
    Escape();
    EXPECT_EQ(Running(), 0u);
    EXPECT_EQ(G->tbConvert->parentWidget(), home);
    EXPECT_EQ(main->dTop->findChild<QToolBar*>(QStringLiteral("tbConvert")), nullptr);
    EXPECT_FALSE(G->tbConvert->isVisible());
}

// The lists were shown empty with the CAD view window before the command
// fills them: they are sized to their texts all the same.
TEST_F(Convert, ListsShownBeforeTheyAreFilledFitTheirTexts)
{
    G->show();
    QApplication::processEvents();
    G->hide();
    Type(QStringLiteral("SYSCONVERT"));
    QApplication::processEvents();
    for (QComboBox* list : {G->cbSource, G->cbDest}) {
        ASSERT_GT(list->count(), 1);
        int longest = 0;
        for (int i = 0; i < list->count(); ++i)
            longest = std::max(longest, list->fontMetrics().horizontalAdvance(list->itemText(i)));
        EXPECT_GE(list->width(), longest) << list->objectName().toStdString();
    }
    Escape();
}

} // namespace
