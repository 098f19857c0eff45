#pragma once
// ProtoFixture.h: the main window shown over the real engine with its
// document's definitions editor, the definitions of the shipped seed, and
// the ways a user drives the editor: its input dialogs answered by a timer,
// clicks on the tree's nodes.
#include "tests/app/commands/CommandsFixture.h"

#include "app/definitions/Proto.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/wrappers/DrawingWrappers.h"
#include "drawing/wrappers/Polylines.h"
#include "drawing/wrappers/TableObjects.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QTreeWidget>

namespace apptest {

// One definition of the seed: its layer's name and colour, and its kind.
struct stSeedDefinition {
    const char* name;
    const char* color;
    bool surface;
};
inline const std::vector<stSeedDefinition>& SeedDefinitions()
{
    static const std::vector<stSeedDefinition> seed{{"Bati_dur", "255,0,0", true},
                                                    {"Bati_leger", "255,160,160", true},
                                                    {"Bassin", "0,128,255", true},
                                                    {"Mur", "128,64,0", false},
                                                    {"Cloture", "0,160,0", false},
                                                    {"Fosse", "0,0,255", false}};
    return seed;
}

inline QString SeedFile()
{
    return BuildProgramFolder() + QStringLiteral("/general/definitions/Definitions.lcd");
}

class ProtoTest : public CommandsTest {
protected:
    void SetUp() override
    {
        CommandsTest::SetUp();
        editor = dynamic_cast<TFProto*>(V->Proto);
        ASSERT_NE(editor, nullptr);
        // The document made active, as the engine window's activation does.
        V->Activate();
        ASSERT_EQ(FProto, V->Proto);
        definitionsFile = SettingsFolder + QStringLiteral("/definitions/Definitions.lcd");
    }
    // Shows the editor, which then takes the settings folder's file.
    void ShowEditor()
    {
        editor->show();
        QApplication::processEvents();
    }
    // The root of that text, or the node of that text under it.
    QTreeWidgetItem* Root(const QString& text) const
    {
        for (int i = 0; i < editor->TV->topLevelItemCount(); ++i)
            if (editor->TV->topLevelItem(i)->text(0) == text)
                return editor->TV->topLevelItem(i);
        return nullptr;
    }
    QTreeWidgetItem* Node(const QString& root, const QString& text) const
    {
        QTreeWidgetItem* parent = Root(root);
        for (int i = 0; parent && i < parent->childCount(); ++i)
            if (parent->child(i)->text(0) == text)
                return parent->child(i);
        return nullptr;
    }
    QStringList Children(const QString& root) const
    {
        QStringList texts;
        QTreeWidgetItem* parent = Root(root);
        for (int i = 0; parent && i < parent->childCount(); ++i)
            texts << parent->child(i)->text(0);
        return texts;
    }
    // Selects the node and clicks it as the user does (null: no selection).
    void ClickNode(QTreeWidgetItem* node)
    {
        editor->TV->clearSelection();
        if (!node)
            return;
        editor->TV->scrollToItem(node);
        node->setSelected(true);
        const QRect rect = editor->TV->visualItemRect(node);
        QTest::mouseClick(editor->TV->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        QApplication::processEvents();
    }
    // Runs the action while a timer answers its input dialog: the name typed
    // into aeLayer, the kind chosen (-1 leaves it), OK or Cancel. Answers
    // the dialog's name (empty when none came up) and what the dialog showed.
    struct stDialogSeen {
        QString dialog;
        QString title;
        QString name;
        int type = -2;
    };
    stDialogSeen RunDialog(QAction* action, const QString& name, int type, bool ok = true)
    {
        stDialogSeen seen;
        ModalWatcher watcher([&](QWidget* modal) {
            auto* dialog = qobject_cast<QDialog*>(modal);
            if (!dialog || !dialog->isAncestorOf(editor->aeLayer))
                return ModalWatcher::Close(modal);
            seen.dialog = dialog->objectName();
            seen.title = dialog->windowTitle();
            seen.name = editor->aeLayer->text();
            seen.type = editor->TypeIndex();
            editor->aeLayer->setText(name);
            if (type >= 0)
                editor->SetTypeIndex(type);
            auto* box = dialog->findChild<QDialogButtonBox*>();
            box->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        action->trigger();
        QApplication::processEvents();
        return seen;
    }
    // The entities of the definitions block on the layer of that name.
    std::vector<LcHandle> DefinitionEntities(LcHandle drawing, const QString& name) const
    {
        std::vector<LcHandle> found;
        const LcHandle block = cDrw(drawing).GetBlock539();
        for (LcHandle e = lcBlockGetFirstEnt(block); e != 0; e = lcBlockGetNextEnt(block, e))
            if (cLayer(cEnt(e).GetLayer()).GetName() == name)
                found.push_back(e);
        return found;
    }
    // A fresh drawing loaded from the definitions file (freed with the test).
    LcHandle ReloadFile()
    {
        const LcHandle drawing = lcCreateDrawing();
        drawings_.push_back(drawing);
        EXPECT_EQ(lcDrwLoad(drawing, definitionsFile, nullptr, 0), 1);
        return drawing;
    }
    void TearDown() override
    {
        for (LcHandle d : drawings_)
            lcDeleteDrawing(d);
        CommandsTest::TearDown();
    }
    // The document's current colour text (501).
    void SetCurrentColor(const QString& text) { cDrw(V->GetDrawing()).SetName(text); }

    TFProto* editor = nullptr;
    QString definitionsFile;

private:
    std::vector<LcHandle> drawings_;
};

} // namespace apptest
