// DialogWindowTest.cpp: the engine's modal dialogs, driven from a timer
// while lcWndExeCommand waits for them (every dialog still open after its
// step is rejected, so no test can hang): layers, colours, snaps, images,
// blocks and the block editor, the settings dialogs and what they change,
// and printing into a PDF file.
#include "WindowTestFixture.h"

#include "drawing/binding/EngineBinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

using namespace windowtest;

namespace {

// Drives modal dialogs from inside their own event loop: a test registers an action with
// OnNextDialog, then runs a command that blocks until the dialog closes. The action fills in
// fields found by object name and accepts or rejects, and the test then reads properties back and
// often runs undo (304) and redo (305). The registration has to come before the command, because
// nothing after the command runs while the dialog is open. This record collects property events
// and the number of dialogs met, and SetUp clears it for each test.
struct DialogRecord {
    std::vector<std::pair<int, LcHandle>> changes;   // event 24: property, object
    int seen = 0;
};

// One record for the whole process, since the event callback has no context argument through which
// a test could pass its own.
DialogRecord& D()
{
    static DialogRecord r;
    return r;
}

// Runs `act` on the next modal dialog once it shows. A dialog that `act`
// leaves open is rejected; when none shows within two seconds nothing runs.
void OnNextDialog(std::function<void(QDialog&)> act)
{
    // The counter and the poll function live on the heap because the timers fire after
    // OnNextDialog has returned.
    auto tries = std::make_shared<int>(0);
    // The function holds itself through a weak pointer; a strong one would form a cycle and never
    // be freed. Between two polls the pending timer's strong copy keeps it alive.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [act, tries, weak = std::weak_ptr<std::function<void()>>(poll)] {
        // Null until a modal dialog is up. For a nested dialog this is the inner one, which lets
        // an action register another action for a dialog that it opens itself.
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ++D().seen;
            act(*dialog);
            // Without this reject, the command that opened the dialog would never return and the
            // test would hang.
            if (dialog->isVisible())
                dialog->reject();
            // No new timer: one registration serves one dialog.
            return;
        }
        // 200 polls, 10 ms apart, make the two seconds.
        if (++*tries < 200)
            if (auto p = weak.lock())
                QTimer::singleShot(10, [p] { (*p)(); });
    };
    // The zero timer can't fire before an event loop runs, which in these tests is normally the
    // loop of the dialog that the next command opens.
    QTimer::singleShot(0, [poll] { (*poll)(); });
}

// Finds a child widget by type and object name. A miss is reported with EXPECT, because
// GoogleTest's ASSERT macros need a function that returns void; the caller still gets null and
// must check it before use where that can happen.
template <class T>
T* Child(QDialog& d, const char* name)
{
    T* w = d.findChild<T*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Clicks the real OK button so that the dialog's own checks run and may keep it open, as the block
// dialog does for a name already taken. Calling accept() directly is the fallback for a dialog
// without such a button.
void Accept(QDialog& d)
{
    if (auto* box = d.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) {
            ok->click();
            return;
        }
    d.accept();
}

class Dialogs : public WindowFixture {
protected:
    void SetUp() override
    {
        // The base class comes first, because the record and the callback belong to the window
        // that it prepares. Clearing the record then drops what earlier tests left behind.
        WindowFixture::SetUp();
        D() = DialogRecord();
        lcOnEventPropChanged([](LcHandle, int32_t property, LcHandle object) {
            D().changes.push_back({property, object});
        });
    }
    // Looks for the exact pair of property and object, in any position and however often it was
    // raised.
    bool changed(int property, LcHandle object) const
    {
        for (const auto& c : D().changes)
            if (c.first == property && c.second == object)
                return true;
        return false;
    }
    // Enters the lines one after another. An empty string is sent too and stands for Enter alone,
    // which ends a polyline.
    void type(std::initializer_list<const char*> typed)
    {
        for (const char* t : typed)
            typeLine(QString::fromUtf8(t));
    }
};

} // namespace

TEST_F(Dialogs, LayerDialogChangesVisibilityAndColourAndRaisesPropChanged)
{
    const LcHandle zero = lcPropGetHandle(drawing, 511);
    OnNextDialog([](QDialog& d) {
        auto* table = Child<QTableWidget>(d, "velcadLayerTable");
        ASSERT_NE(table, nullptr);
        ASSERT_GE(table->rowCount(), 1);
        // Column 2 holds the visibility box and column 4 the colour text. Later tests also use 0
        // for the name, 1 for current, 3 for locked and 6 for the width.
        table->item(0, 2)->setCheckState(Qt::Unchecked);
        table->item(0, 4)->setText(QStringLiteral("1"));
        Accept(d);
    });
    lcWndExeCommand(window, 501, 0);
    EXPECT_EQ(D().seen, 1);
    EXPECT_FALSE(lcPropGetBool(zero, 1135));
    EXPECT_EQ(lcPropGetQString(zero, 1125), QStringLiteral("1"));
    EXPECT_TRUE(changed(1135, zero));
    EXPECT_TRUE(changed(1125, zero));
    // The dialog's changes are one undo step.
    lcWndExeCommand(window, 304, 0);
    EXPECT_TRUE(lcPropGetBool(zero, 1135));
    EXPECT_EQ(lcPropGetQString(zero, 1125), QStringLiteral("7"));
    // Redo hides the layer again, so that the cancelled dialog below has something to change:
    // ticking the box and rejecting must leave 1135 false.
    lcWndExeCommand(window, 305, 0);
    // Cancelled: nothing changes.
    D().changes.clear();
    OnNextDialog([](QDialog& d) {
        auto* table = Child<QTableWidget>(d, "velcadLayerTable");
        table->item(0, 2)->setCheckState(Qt::Checked);
        d.reject();
    });
    lcWndExeCommand(window, 502, 0);
    EXPECT_FALSE(lcPropGetBool(zero, 1135));
    EXPECT_TRUE(D().changes.empty());
}

// The program's layer tree hides a layer with its entities (3030). Shown
// again by the dialog, the layer shows them too: they are drawn and can be
// picked; undo hides the layer and them again, in the one step.
TEST_F(Dialogs, LayerShownByTheDialogShowsTheEntitiesHiddenWithIt)
{
    const LcHandle zero = lcPropGetHandle(drawing, 511);
    const LcHandle line = lcBlockAddLine(modelSpace(), 0, 0, 10, 10);
    const LcHandle point = lcBlockAddPoint(modelSpace(), 5, 5);
    const LcHandle elsewhere = lcBlockAddPoint(modelSpace(), 6, 6);
    const LcHandle other = lcDrwAddLayer(drawing, QStringLiteral("AUTRE"), QStringLiteral("7"), 0, 0);
    ASSERT_TRUE(line && point && elsewhere && other);
    // This point moves to the other layer and is hidden as well. It shows that the dialog reveals
    // the entities of the layer it turns on and no others.
    lcPropPutHandle(elsewhere, 3013, other);
    for (LcHandle e : {line, point, elsewhere})
        lcPropPutBool(e, 3030, false);
    // Hides the layer directly, after its entities, which gives the state that the dialog must
    // reverse as a whole.
    lcPropPutBool(zero, 1135, false);
    ASSERT_EQ(lcPropGetHandle(line, 3013), zero);
    OnNextDialog([](QDialog& d) {
        auto* table = Child<QTableWidget>(d, "velcadLayerTable");
        ASSERT_NE(table, nullptr);
        // The row is found by the layer's name, so the test doesn't depend on the order in which
        // the two layers are listed.
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->item(r, 0)->text() == QLatin1String("0"))
                table->item(r, 2)->setCheckState(Qt::Checked);
        Accept(d);
    });
    lcWndExeCommand(window, 501, 0);
    ASSERT_EQ(D().seen, 1);
    EXPECT_TRUE(lcPropGetBool(zero, 1135));
    EXPECT_TRUE(lcPropGetBool(line, 3030));
    EXPECT_TRUE(lcPropGetBool(point, 3030));
    EXPECT_FALSE(lcPropGetBool(elsewhere, 3030)) << "an entity of another layer stays as it was";
    lcWndExeCommand(window, 304, 0);
    EXPECT_FALSE(lcPropGetBool(zero, 1135));
    // The entities must follow the layer back in the same step; a second undo isn't needed for
    // them.
    EXPECT_FALSE(lcPropGetBool(line, 3030));
    EXPECT_FALSE(lcPropGetBool(point, 3030));
}

TEST_F(Dialogs, ColourDialogStoresAnIndexAsItsRgbText)
{
    OnNextDialog([](QDialog& d) {
        Child<QRadioButton>(d, "velcadColorIndexed")->setChecked(true);
        Child<QSpinBox>(d, "velcadColorIndex")->setValue(3);
        Accept(d);
    });
    lcWndExeCommand(window, 503, 0);
    // Index 3 is pure green, so the drawing stores "0,255,0" and not "3". ByBlock has no
    // components and is stored as the word.
    EXPECT_EQ(lcPropGetQString(drawing, 501), QStringLiteral("0,255,0"));
    EXPECT_TRUE(changed(501, drawing));
    OnNextDialog([](QDialog& d) {
        Child<QRadioButton>(d, "velcadColorByBlock")->setChecked(true);
        Accept(d);
    });
    lcWndExeCommand(window, 503, 0);
    EXPECT_EQ(lcPropGetQString(drawing, 501), QStringLiteral("ByBlock"));
}

TEST_F(Dialogs, SnapDialogSetsTheMaskAndTheSwitch)
{
    OnNextDialog([](QDialog& d) {
        for (QCheckBox* box : d.findChildren<QCheckBox*>())
            if (box->text() == QStringLiteral("Tangent") || box->text() == QStringLiteral("Active les accrochages"))
                box->setChecked(true);
        Accept(d);
    });
    lcWndExeCommand(window, 1111, 0);
    // An exact comparison: the Tangent box stands for 128, and no other snap bit may be set.
    EXPECT_EQ(lcPropGetInt(view(), 1384), 128);
    EXPECT_TRUE(lcPropGetBool(view(), 1383));
}

TEST_F(Dialogs, ImageManagerListsNoImageAndCloses)
{
    QString first;
    // Capturing the local by reference works because the command below returns after the dialog
    // has closed, while the variable still exists.
    OnNextDialog([&first](QDialog& d) {
        auto* list = d.findChild<QWidget*>(QStringLiteral("velcadImageList"));
        ASSERT_NE(list, nullptr);
        first = d.windowTitle();
        d.accept();
    });
    lcWndExeCommand(window, 510, 0);
    EXPECT_EQ(first, QStringLiteral("Image manager"));
}

// What the image manager adds and removes while it is open is one undo step;
// an image taken out by undo comes back with its handle.
TEST_F(Dialogs, ImageManagerAddAndRemoveAreUndoSteps)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("ortho.png"));
    QImage pixel(2, 2, QImage::Format_RGB32);
    pixel.fill(Qt::white);
    ASSERT_TRUE(pixel.save(file));

    int listed = 0;
    OnNextDialog([&](QDialog& d) {
        // Registered before the click, because the click opens the file picker and doesn't return
        // until it closes. The outer action is still running at that point.
        OnNextDialog([&file](QDialog& picker) {
            auto* f = qobject_cast<QFileDialog*>(&picker);
            ASSERT_NE(f, nullptr);
            f->selectFile(file);
            // QFileDialog makes accept() protected, so it is called through the base class, where
            // it is public. The call is virtual and still runs the picker's own version.
            static_cast<QDialog*>(f)->accept();
        });
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Ajouter..."))
                b->click();
        // Read after the click has returned, when the picker is closed and the new image is in the
        // list.
        listed = Child<QListWidget>(d, "velcadImageList")->count();
        d.accept();
    });
    lcWndExeCommand(window, 510, 0);
    ASSERT_EQ(listed, 1);
    // The image is named after its file without the extension: ortho.png becomes "ortho". 6 is the
    // table that holds images.
    const LcHandle image = lcDrwGetObjectByName(drawing, 6, u"ortho");
    ASSERT_NE(image, 0u);
    EXPECT_EQ(lcDrwCountObjects(drawing, 6), 1);

    lcWndExeCommand(window, 304, 0);
    EXPECT_EQ(lcDrwCountObjects(drawing, 6), 0);
    lcWndExeCommand(window, 305, 0);
    // Redo must bring back the same handle, not an equal copy, or handles kept elsewhere would
    // point at nothing.
    EXPECT_EQ(lcDrwGetObjectByName(drawing, 6, u"ortho"), image);

    OnNextDialog([](QDialog& d) {
        auto* list = Child<QListWidget>(d, "velcadImageList");
        list->setCurrentRow(0);
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Supprimer"))
                b->click();
        // An emptied list shows a placeholder row, so item(0) still exists after the removal.
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("Aucune image"));
        d.accept();
    });
    lcWndExeCommand(window, 510, 0);
    EXPECT_EQ(lcDrwCountObjects(drawing, 6), 0);
    lcWndExeCommand(window, 304, 0);
    EXPECT_EQ(lcDrwGetObjectByName(drawing, 6, u"ortho"), image);
    EXPECT_EQ(lcPropGetQString(image, 1002), QStringLiteral("ortho"));
}

TEST_F(Dialogs, MakeBlockRefusesAnExistingNameThenReplacesTheSelection)
{
    lcDrwAddBlock(drawing, QStringLiteral("EXISTE"), 0, 0);
    const LcHandle pl = addRedPolyline({{10, 20}, {30, 20}, {30, 40}});
    // The command works on the selection. Without this line it would show no dialog at all, as the
    // end of the test checks.
    lcBlockSelectEnt(modelSpace(), pl, 1);
    QString refusal;
    OnNextDialog([&refusal](QDialog& d) {
        Child<QLineEdit>(d, "velcadBlockName")->setText(QStringLiteral("EXISTE"));
        // The first accept is refused because the name is taken: the dialog stays open with a
        // message, and the second name is entered into the same dialog.
        Accept(d);
        refusal = Child<QLabel>(d, "velcadBlockStatus")->text();
        EXPECT_TRUE(d.isVisible());
        // The base point is offered from the selection. For these vertices 10 is the smallest X as
        // well as the X of the first vertex.
        EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>(d, "velcadBlockBaseX")->value(), 10);
        Child<QLineEdit>(d, "velcadBlockName")->setText(QStringLiteral("BORNE"));
        Accept(d);
    });
    lcWndExeCommand(window, 508, 0);
    EXPECT_TRUE(refusal.contains(QStringLiteral("existe"))) << refusal.toStdString();
    const LcHandle block = lcDrwGetObjectByName(drawing, 5, QStringLiteral("BORNE"));
    ASSERT_NE(block, 0u);
    EXPECT_EQ(lcPropGetInt(block, 1319), 1);
    // The selected polyline is erased (3027) and a reference takes its place. It is now the first
    // entity of the model space, names the block in 3531 and sits at the base point 10,20, so the
    // drawing looks the same.
    EXPECT_TRUE(lcPropGetBool(pl, 3027));
    const LcHandle ref = lcBlockGetFirstEnt(modelSpace());
    ASSERT_NE(ref, 0u);
    EXPECT_EQ(lcPropGetHandle(ref, 3531), block);
    EXPECT_DOUBLE_EQ(lcPropGetFloat(ref, 3532), 10);
    EXPECT_DOUBLE_EQ(lcPropGetFloat(ref, 3533), 20);
    lcWndExeCommand(window, 304, 0);
    // Undo removes the reference and revives the original polyline under its old handle.
    EXPECT_EQ(lcBlockGetFirstEnt(modelSpace()), pl);
    // Nothing selected: no dialog, the strip says why.
    lcWndExeCommand(window, 508, 0);
    EXPECT_TRUE(prompt().startsWith(QStringLiteral("Créer Blocks"))) << prompt().toStdString();
}

// Undo takes the made block out of its table with the copies it holds; the
// drawing still destroys them when it goes (they used to stay behind, and
// lcUninitialize then freed their vertices twice).
TEST_F(Dialogs, UndoneBlockGoesWithItsEntitiesWhenTheDrawingGoes)
{
    const LcHandle pl = addRedPolyline({{10, 20}, {30, 20}, {30, 40}});
    lcBlockSelectEnt(modelSpace(), pl, 1);
    OnNextDialog([](QDialog& d) {
        Child<QLineEdit>(d, "velcadBlockName")->setText(QStringLiteral("BORNE"));
        Accept(d);
    });
    lcWndExeCommand(window, 508, 0);
    const LcHandle block = lcDrwGetObjectByName(drawing, 5, QStringLiteral("BORNE"));
    ASSERT_NE(block, 0u);
    // The block holds a copy of the polyline with its own handle, through which its lifetime can
    // be followed below.
    const LcHandle copy = lcBlockGetFirstEnt(block);
    ASSERT_NE(copy, 0u);
    ASSERT_NE(lcPlineGetVer(copy, 0), 0u);
    lcWndExeCommand(window, 304, 0);
    ASSERT_EQ(lcDrwGetObjectByName(drawing, 5, QStringLiteral("BORNE")), 0u);
    // After the undo the name is gone from the table, but the copy still has its vertex: the block
    // is withdrawn, not destroyed, so that redo could bring it back.
    ASSERT_NE(lcPlineGetVer(copy, 0), 0u);

    // Starting a new drawing destroys the old contents, withdrawn block included. The stale
    // handles then have to read as 0.
    lcDrwNew(drawing, u"", window);
    EXPECT_EQ(lcPlineGetVer(copy, 0), 0u);
    EXPECT_EQ(lcBlockGetFirstEnt(block), 0u);
}

TEST_F(Dialogs, BlockEditorOpensFromTheBlockListAndClosesWithThreeSeventeen)
{
    const LcHandle block = lcDrwAddBlock(drawing, QStringLiteral("BORNE"), 0, 0);
    // The block is given one polyline up front, so the count of 2 further down means that exactly
    // one entity was drawn in the editor.
    const LcHandle inner = lcBlockAddPolyline(block, 0, 0, 0);
    lcPlineAddVer(inner, 0, 0, 0);
    lcPlineAddVer(inner, 0, 4, 4);
    OnNextDialog([](QDialog& d) {
        auto* list = Child<QTableWidget>(d, "velcadBlockList");
        ASSERT_EQ(list->rowCount(), 1);
        EXPECT_EQ(list->item(0, 0)->text(), QStringLiteral("BORNE"));
        Child<QPushButton>(d, "velcadBlockEdit")->click();
    });
    lcWndExeCommand(window, 509, 0);
    // 303 names the block that the window is editing. Drawing commands add to it, so it has to
    // return to the model space when the editor closes.
    EXPECT_EQ(lcPropGetHandle(window, 303), block);
    EXPECT_TRUE(prompt().startsWith(QStringLiteral("Editeur de bloc BORNE"))) << prompt().toStdString();
    // What is drawn now goes into the block.
    lcWndExeCommand(window, 205, 0);
    type({"1,0", "3,0", ""});
    EXPECT_EQ(lcPropGetInt(block, 1319), 2);
    lcWndExeCommand(window, 317, 0);
    EXPECT_EQ(lcPropGetHandle(window, 303), modelSpace());
    EXPECT_EQ(prompt(), QStringLiteral("Commande :"));
    // A second close finds no editor open and says so in the strip.
    lcWndExeCommand(window, 317, 0);
    EXPECT_EQ(prompt(), QStringLiteral("Aucun éditeur de bloc n'est ouvert"));
}

TEST_F(Dialogs, UnitsChangeTheDecimalsAndTheAngleUnitOfTheCommands)
{
    OnNextDialog([](QDialog& d) {
        Child<QSpinBox>(d, "velcadSetting446")->setValue(1);
        Child<QComboBox>(d, "velcadSetting447")->setCurrentIndex(1);
        Accept(d);
    });
    lcWndExeCommand(window, 516, 0);
    EXPECT_EQ(lcPropGetInt(drawing, 446), 1);
    EXPECT_EQ(lcPropGetInt(drawing, 447), 1);
    EXPECT_TRUE(changed(446, drawing));
    lcWndExeCommand(window, 124, 0);
    type({"0,0", "3,4"});
    // The blank after 5.0 matters: with more than one decimal, 5.00 would not match.
    EXPECT_TRUE(prompt().contains(QStringLiteral("Distance = 5.0 "))) << prompt().toStdString();
    type({"A"});
    // 100 grads are a quarter turn.
    const LcHandle pl = addRedPolyline({{10, 0}, {10, 5}});
    lcBlockSelectEnt(modelSpace(), pl, 1);
    lcWndExeCommand(window, 309, 0);
    // Turning by 100 grads, or 90 degrees, about 0,0 takes the vertex 10,0 to 0,10. Read as
    // degrees, the same number would miss that point clearly.
    type({"0,0", "100"});
    const LcHandle v = lcPlineGetVer(pl, 0);
    EXPECT_NEAR(lcPropGetFloat(v, 5001), 0, 1e-9);
    EXPECT_NEAR(lcPropGetFloat(v, 5002), 10, 1e-9);
}

TEST_F(Dialogs, LimitsGiveTheEmptyDrawingItsExtents)
{
    OnNextDialog([](QDialog& d) {
        // Switches the limits on. The drawing is empty, so they alone decide what the zoom shows.
        Child<QCheckBox>(d, "velcadSetting455")->setChecked(true);
        Child<QDoubleSpinBox>(d, "velcadSetting453")->setValue(1000);
        Child<QDoubleSpinBox>(d, "velcadSetting454")->setValue(500);
        Accept(d);
    });
    lcWndExeCommand(window, 515, 0);
    lcWndExeCommand(window, 403, 0);
    const QSize size = canvas()->size();
    // The limits must fit into 90 percent of the canvas both ways, so the larger ratio wins. A
    // canvas of 500 by 400 would give 1000/450 = 2.222 for the width and 500/360 = 1.389 for the
    // height, and the scale would be 2.222.
    EXPECT_NEAR(lcPropGetFloat(window, 324), std::max(1000.0 / (size.width() * 0.9), 500.0 / (size.height() * 0.9)),
                1e-9);
}

// One row for one field: the command opens the dialog, the editor is the field's object name and
// the number is the property read back. The value is a double even for whole-number fields and is
// converted when it is entered.
struct SettingCase {
    const char* name;
    int command;
    const char* editor;
    double value;
    int number;
};

TEST_F(Dialogs, SmallSettingsDialogsStoreWhatTheyShow)
{
    const SettingCase cases[] = {
        {"dimension text", 512, "velcadSetting441", 2.5, 441},
        {"dimension decimals", 512, "velcadSetting443", 0, 443},
        {"multiline scale", 513, "velcadSetting462", 3, 462},
        {"point size", 511, "velcadSetting430", 1.5, 430},
        {"pick box", 122, "velcadSetting1374", 0.75, 1374},
    };
    for (const SettingCase& c : cases) {
        // Adds the row's name to a failure message, since every row runs through the same lines.
        SCOPED_TRACE(c.name);
        OnNextDialog([&c](QDialog& d) {
            QWidget* w = d.findChild<QWidget*>(QLatin1String(c.editor));
            ASSERT_NE(w, nullptr);
            // The two spin box classes don't derive from each other, so at most one cast succeeds
            // and the row needs no field for the editor's type.
            if (auto* f = qobject_cast<QDoubleSpinBox*>(w))
                f->setValue(c.value);
            else if (auto* i = qobject_cast<QSpinBox*>(w))
                i->setValue(int(c.value));
            Accept(d);
        });
        lcWndExeCommand(window, c.command, 0);
        // 1374 is a property of the view; the other numbers in the table belong to the drawing.
        const LcHandle object = c.number == 1374 ? view() : drawing;
        EXPECT_DOUBLE_EQ(lcPropGetFloat(object, c.number), c.value);
    }
    // The multiline offsets are a text.
    OnNextDialog([](QDialog& d) {
        // The dialog has to open with the 3 that the loop stored, so this part depends on the loop
        // having run before it.
        EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>(d, "velcadSetting462")->value(), 3);
        Child<QLineEdit>(d, "velcadSetting461")->setText(QStringLiteral("1;0;-1"));
        Accept(d);
    });
    lcWndExeCommand(window, 513, 0);
    EXPECT_EQ(lcPropGetQString(drawing, 461), QStringLiteral("1;0;-1"));
}

TEST_F(Dialogs, PrintWritesTheDrawingIntoAPdfFile)
{
    addRedPolyline({{0, 0}, {100, 0}, {100, 60}, {0, 60}}, true);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("plan.pdf"));
    OnNextDialog([&file](QDialog& d) {
        // The print dialog's own file field (its "Print to File (PDF)" printer).
        auto* name = d.findChild<QLineEdit*>(QStringLiteral("filename"));
        ASSERT_NE(name, nullptr);
        name->setText(file);
        d.accept();
    });
    lcWndExeCommand(window, 7, 0);
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_GT(bytes.size(), 800);
    // The header alone would also pass for a file without content; the size and the page object
    // show that a page was written.
    EXPECT_TRUE(bytes.contains("/Type /Page"));
    // Cancelled: no file.
    const QString other = dir.filePath(QStringLiteral("non.pdf"));
    OnNextDialog([&other](QDialog& d) {
        if (auto* name = d.findChild<QLineEdit*>(QStringLiteral("filename")))
            name->setText(other);
        d.reject();
    });
    lcWndExeCommand(window, 7, 0);
    EXPECT_FALSE(QFile::exists(other));
}

// Dialogs start from the strip by their captions too.
TEST_F(Dialogs, TypedCaptionsOpenTheirDialogs)
{
    for (const char* typed : {"Limites", "type de ligne", "COULEURS", "parametres du dessin"}) {
        QString title;
        // The action reads the title and leaves the dialog open; OnNextDialog then rejects it.
        OnNextDialog([&title](QDialog& d) { title = d.windowTitle(); });
        typeLine(QString::fromUtf8(typed));
        // Both sides are lowered because the typed texts differ from the titles in case. The
        // accent is put back by hand, since the strip accepts the word without it but the title
        // has it.
        EXPECT_EQ(title.toLower(), QString::fromUtf8(typed).toLower().replace(QStringLiteral("parametres"),
                                                                               QStringLiteral("paramètres")))
            << typed;
    }
    // One dialog for each typed caption, so none was skipped and none opened twice.
    EXPECT_EQ(D().seen, 4);
}

// ------------------------------------------------------------------ undo of the dialogs

namespace {

// The columns that an undo must restore. The comparison is defaulted and covers every member, so a
// field added here is checked without further work, provided that StateOf fills it.
struct LayerState {
    bool current, visible, locked;
    QString color;
    int width;
    bool operator==(const LayerState&) const = default;
};

LayerState StateOf(LcHandle drawing, LcHandle layer)
{
    // Being current isn't stored in the layer: the drawing names its current layer in 511, and the
    // flag comes from comparing handles.
    return {lcPropGetHandle(drawing, 511) == layer, bool(lcPropGetBool(layer, 1135)), bool(lcPropGetBool(layer, 1133)),
            lcPropGetQString(layer, 1125), lcPropGetInt(layer, 1132)};
}

// Walks the drawing's layer table until the next handle is 0. A layer withdrawn by undo is no
// longer in that chain, so its name is missing from the list.
QStringList LayerNames(LcHandle drawing)
{
    QStringList names;
    for (LcHandle l = lcDrwGetFirstObject(drawing, 1); l; l = lcDrwGetNextObject(drawing, l))
        names << lcPropGetQString(l, 1002);
    return names;
}

} // namespace

// One accepted layer dialog is one step: Défaure puts back every column of
// every layer exactly and raises nothing, Refaire does it all again; a
// cancelled dialog or one that changed nothing records no step.
TEST_F(Dialogs, LayerDialogIsOneUndoStepThatRaisesNothingOnUndo)
{
    const LcHandle zero = lcPropGetHandle(drawing, 511);
    const LcHandle other = lcDrwAddLayer(drawing, u"ROUTES", u"5", 0, 2);
    ASSERT_NE(other, 0u);
    const LayerState zeroBefore = StateOf(drawing, zero), otherBefore = StateOf(drawing, other);

    OnNextDialog([](QDialog& d) {
        auto* table = Child<QTableWidget>(d, "velcadLayerTable");
        table->item(0, 2)->setCheckState(Qt::Checked);   // unchanged: stays out of the step
        d.reject();
    });
    lcWndExeCommand(window, 501, 0);
    OnNextDialog([](QDialog& d) { Accept(d); });
    lcWndExeCommand(window, 501, 0);
    lcWndExeCommand(window, 304, 0);
    // Neither the cancelled dialog nor the unchanged one left a step. The layer added by a direct
    // call is not undone either, because that call isn't recorded.
    EXPECT_EQ(prompt(), QStringLiteral("Rien à défaire"));

    OnNextDialog([](QDialog& d) {
        auto* table = Child<QTableWidget>(d, "velcadLayerTable");
        ASSERT_EQ(table->rowCount(), 2);
        table->item(0, 3)->setCheckState(Qt::Checked);
        table->item(1, 1)->setCheckState(Qt::Checked);
        table->item(1, 2)->setCheckState(Qt::Unchecked);
        table->item(1, 4)->setText(QStringLiteral("1"));
        // The width is edited in a spin box placed in the cell, so it is reached through
        // cellWidget and not through item.
        qobject_cast<QSpinBox*>(table->cellWidget(1, 6))->setValue(7);
        Accept(d);
    });
    lcWndExeCommand(window, 501, 0);
    const LayerState zeroAfter = StateOf(drawing, zero), otherAfter = StateOf(drawing, other);
    // Ticking "current" on the second row takes it from the first, whose own box was not touched.
    // Its colour and width must not change.
    EXPECT_EQ(zeroAfter, (LayerState{false, true, true, zeroBefore.color, zeroBefore.width}));
    EXPECT_EQ(otherAfter, (LayerState{true, false, false, QStringLiteral("1"), 7}));

    // Taken after the dialog's own events, so a growing count can come from undo or redo alone.
    const size_t eventsBefore = D().changes.size();
    lcWndExeCommand(window, 304, 0);
    EXPECT_EQ(prompt(), QStringLiteral("Défaire : Layer"));
    EXPECT_EQ(StateOf(drawing, zero), zeroBefore);
    EXPECT_EQ(StateOf(drawing, other), otherBefore);
    lcWndExeCommand(window, 305, 0);
    EXPECT_EQ(StateOf(drawing, zero), zeroAfter);
    EXPECT_EQ(StateOf(drawing, other), otherAfter);
    EXPECT_EQ(D().changes.size(), eventsBefore);
}

// A layer made in the dialog goes with its step. Undo is a stack: what was
// drawn on the new layer afterwards is undone first, so no live entity is
// ever left on a layer undo took away; redo brings both back, same handles.
TEST_F(Dialogs, NewLayerOfTheDialogGoesAfterWhatWasDrawnOnIt)
{
    OnNextDialog([](QDialog& d) {
        Child<QPushButton>(d, "velcadLayerNew")->click();
        auto* table = Child<QTableWidget>(d, "velcadLayerTable");
        ASSERT_EQ(table->rowCount(), 2);
        // The new row gets a generated name first. It is overwritten before the accept, so the
        // layer is known as NEUF from the start.
        EXPECT_EQ(table->item(1, 0)->text(), QStringLiteral("Layer1"));
        table->item(1, 0)->setText(QStringLiteral("NEUF"));
        table->item(1, 1)->setCheckState(Qt::Checked);
        table->item(1, 4)->setText(QStringLiteral("3"));
        Accept(d);
    });
    lcWndExeCommand(window, 501, 0);
    const LcHandle made = lcDrwGetObjectByName(drawing, 1, u"NEUF");
    ASSERT_NE(made, 0u);
    EXPECT_EQ(lcPropGetHandle(drawing, 511), made);
    EXPECT_EQ(lcPropGetQString(made, 1125), QStringLiteral("3"));
    EXPECT_TRUE(changed(1002, made));

    lcWndExeCommand(window, 205, 0);
    typeLine(QStringLiteral("0,0"));
    typeLine(QStringLiteral("10,0"));
    QTest::keyClick(canvas(), Qt::Key_Return);
    const LcHandle line = lcBlockGetFirstEnt(modelSpace());
    ASSERT_NE(line, 0u);
    // The new entity takes the layer that the dialog made current.
    EXPECT_EQ(lcPropGetHandle(line, 3013), made);

    // The first undo erases the line and leaves the layer listed; the second one withdraws the
    // layer. In the other order a live line would name a missing layer.
    lcWndExeCommand(window, 304, 0);
    EXPECT_TRUE(lcPropGetBool(line, 3027));
    EXPECT_TRUE(LayerNames(drawing).contains(QStringLiteral("NEUF")));
    lcWndExeCommand(window, 304, 0);
    EXPECT_EQ(LayerNames(drawing), QStringList{QStringLiteral("0")});
    // The dialog had made this layer current, so its undo must give the drawing another current
    // layer.
    EXPECT_NE(lcPropGetHandle(drawing, 511), made);
    // Withdrawn, not destroyed: the erased entity still names a real layer.
    EXPECT_EQ(lcPropGetQString(made, 1002), QStringLiteral("NEUF"));
    // A layer that undo withdrew can't be deleted by handle: the call returns false, and the redo
    // below still finds it.
    EXPECT_FALSE(lcDrwDeleteObject(drawing, made));

    // Redo runs in the opposite order: first the layer and its current state, then the line drawn
    // on it.
    lcWndExeCommand(window, 305, 0);
    EXPECT_EQ(lcDrwGetObjectByName(drawing, 1, u"NEUF"), made);
    EXPECT_EQ(lcPropGetHandle(drawing, 511), made);
    lcWndExeCommand(window, 305, 0);
    EXPECT_FALSE(lcPropGetBool(line, 3027));
    EXPECT_EQ(lcPropGetHandle(line, 3013), made);
}

// The program may put entities on a layer the dialog made without going
// through the journal: undoing the dialog then keeps that layer listed, so
// that no live entity names a layer that is in no table.
TEST_F(Dialogs, UndoKeepsADialogLayerThatTheProgramDrewOn)
{
    OnNextDialog([](QDialog& d) {
        Child<QPushButton>(d, "velcadLayerNew")->click();
        Child<QTableWidget>(d, "velcadLayerTable")->item(1, 0)->setText(QStringLiteral("PROG"));
        Accept(d);
    });
    lcWndExeCommand(window, 501, 0);
    const LcHandle made = lcDrwGetObjectByName(drawing, 1, u"PROG");
    ASSERT_NE(made, 0u);
    const LcHandle line = lcBlockAddLine(modelSpace(), 0, 0, 5, 5);
    ASSERT_NE(line, 0u);
    // Direct calls add the line and move it, and neither enters the journal. The newest step is
    // therefore still the dialog, and undo reaches it while the layer is in use.
    ASSERT_TRUE(lcPropPutHandle(line, 3013, made));

    lcWndExeCommand(window, 304, 0);
    EXPECT_EQ(lcDrwGetObjectByName(drawing, 1, u"PROG"), made);
    EXPECT_TRUE(LayerNames(drawing).contains(QStringLiteral("PROG")));
    EXPECT_EQ(lcPropGetHandle(line, 3013), made);
    lcWndExeCommand(window, 305, 0);
    // The layer never left the table, so redo must not list it a second time.
    EXPECT_EQ(LayerNames(drawing).count(QStringLiteral("PROG")), 1);
}

// The colour dialog and a settings dialog: Défaure gives back the old
// value, Refaire the new one; choosing the colour already current records
// nothing.
TEST_F(Dialogs, ColourAndSettingsDialogsUndoAndRedo)
{
    const QString colourBefore = lcPropGetQString(drawing, 501);
    OnNextDialog([](QDialog& d) {
        Child<QRadioButton>(d, "velcadColorIndexed")->setChecked(true);
        Child<QSpinBox>(d, "velcadColorIndex")->setValue(3);
        Accept(d);
    });
    lcWndExeCommand(window, 503, 0);
    // The same choice again. If it were recorded, the first undo below would take back a change
    // without effect, and the colour would not return to its old value.
    OnNextDialog([](QDialog& d) {
        Child<QRadioButton>(d, "velcadColorIndexed")->setChecked(true);
        Child<QSpinBox>(d, "velcadColorIndex")->setValue(3);
        Accept(d);
    });
    lcWndExeCommand(window, 503, 0);
    lcWndExeCommand(window, 304, 0);
    EXPECT_EQ(prompt(), QStringLiteral("Défaire : Couleurs"));
    EXPECT_EQ(lcPropGetQString(drawing, 501), colourBefore);
    lcWndExeCommand(window, 304, 0);
    EXPECT_EQ(prompt(), QStringLiteral("Rien à défaire"));
    lcWndExeCommand(window, 305, 0);
    EXPECT_EQ(lcPropGetQString(drawing, 501), QStringLiteral("0,255,0"));

    const double heightBefore = lcPropGetFloat(drawing, 441), decimalsBefore = lcPropGetInt(drawing, 443);
    OnNextDialog([](QDialog& d) {
        // Two fields changed in one dialog make one step, so the single undo further down must
        // restore both.
        Child<QDoubleSpinBox>(d, "velcadSetting441")->setValue(2.5);
        Child<QSpinBox>(d, "velcadSetting443")->setValue(4);
        Accept(d);
    });
    lcWndExeCommand(window, 512, 0);
    ASSERT_DOUBLE_EQ(lcPropGetFloat(drawing, 441), 2.5);
    OnNextDialog([](QDialog& d) {
        Child<QDoubleSpinBox>(d, "velcadSetting441")->setValue(9);
        // A cancelled dialog records nothing, so the next undo takes back the accepted 2.5 and not
        // the 9.
        d.reject();
    });
    lcWndExeCommand(window, 512, 0);
    lcWndExeCommand(window, 304, 0);
    EXPECT_EQ(prompt(), QStringLiteral("Défaire : Cotations"));
    EXPECT_DOUBLE_EQ(lcPropGetFloat(drawing, 441), heightBefore);
    EXPECT_EQ(lcPropGetInt(drawing, 443), decimalsBefore);
    lcWndExeCommand(window, 305, 0);
    EXPECT_DOUBLE_EQ(lcPropGetFloat(drawing, 441), 2.5);
    EXPECT_EQ(lcPropGetInt(drawing, 443), 4);
}

// The engine-wide settings of 118 go into the journal of the window's drawing.
TEST_F(Dialogs, GlobalSettingsDialogIsAnUndoStepToo)
{
    // Handle 0 addresses the engine's own settings rather than an object of a drawing.
    const bool before = lcPropGetBool(0, 72);
    OnNextDialog([](QDialog& d) {
        auto* box = Child<QCheckBox>(d, "velcadSetting72");
        // The box is flipped rather than set, so that the dialog makes a real change whatever the
        // value was before.
        box->setChecked(!box->isChecked());
        Accept(d);
    });
    lcWndExeCommand(window, 118, 0);
    EXPECT_EQ(bool(lcPropGetBool(0, 72)), !before);
    lcWndExeCommand(window, 304, 0);
    EXPECT_EQ(prompt(), QStringLiteral("Défaire : Parametres globaux"));
    EXPECT_EQ(bool(lcPropGetBool(0, 72)), before);
    lcWndExeCommand(window, 305, 0);
    EXPECT_EQ(bool(lcPropGetBool(0, 72)), !before);
    // Leaves the setting as it was found. It belongs to the engine and not to this drawing, so a
    // changed value could reach other tests.
    lcWndExeCommand(window, 304, 0);
}
