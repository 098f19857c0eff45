// InfoPanelTest.cpp: the panel "Informations" over a real exchange read
// into the main window's drawing: a click in the engine window lists the
// chosen entity and the other parts of its object, highlights them in red
// and green, and describes them; attributes are listed past an attribute
// without value; geometry lines for polylines, texts and points; hatches
// never listed.
#include "tests/app/AppFixture.h"
#include "tests/QtPrinters.h"

#include "app/mainwindow/NavBar.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/document/PaintList.h"
#include "drawing/wrappers/Polylines.h"
#include "drawing/wrappers/TableObjects.h"
#include "drawing/wrappers/Texts.h"
#include "edigeo/Reader.h"

#include <QImage>
#include <QLocale>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using namespace apptest;

const QString kEdab01 = QStringLiteral(VELQUEN_TESTDATA_DIR "/edigeo/geotools-EDAB01/E000AB01.THF");

// Fixture for a panel fed by one exchange. SetUp calls the virtual Read after the base class has
// built the main window, so a derived fixture changes the exchange by overriding Read alone, and
// each test starts with the drawing already filled.
class InfoPanel : public MainWindowTest {
protected:
    // The French default comes before everything else because a QLocale made without arguments
    // takes the default of that moment. The expected strings, such as "43124,191", need the
    // decimal comma.
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        MainWindowTest::SetUp();
        Read();
    }
    // Queues one exchange and reads it. Path, archive and state belong together by index, so one
    // entry goes into each of the three lists; the empty archive name stands for an exchange that
    // lies directly in a folder.
    virtual void Read()
    {
        main->Reader->ExchangePaths << kEdab01;
        main->Reader->ExchangeArchives << QString();
        main->Reader->ExchangeStates += u'0';
        main->Reader->SetMode(1);
        main->Reader->ReadLots(0);
    }
    // Reverse order of SetUp: the window goes while French is still the default, then the C locale
    // is put back, since the default is shared by the whole process and would reach the tests that
    // follow.
    void TearDown() override
    {
        MainWindowTest::TearDown();
        QLocale::setDefault(QLocale::c());
    }
    // Finds the engine's drawing widget by its object name. The answer is null if no child of
    // Panel1 bears that name, which the click test asserts before sending the mouse to it.
    QWidget* Canvas() const { return main->Panel1->findChild<QWidget*>(QStringLiteral("velcadCanvas")); }
    // An empty memo gives a list of one empty string, not an empty list. first() and last() can
    // therefore be called on any result, but a size of 1 does not prove that something was
    // written.
    QStringList Lines(const QPlainTextEdit* memo) const { return memo->toPlainText().split(u'\n'); }
    // Numbers as the panel writes them: three decimals, the locale's
    // separator, no grouping.
    static QString Number(double value)
    {
        QLocale locale;
        // French groups thousands, which would put a separator inside 43124,191 and break the
        // comparison with the panel's text.
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale.toString(value, 'f', 3);
    }

    // Counts the polylines among the record's entities; entities of other types add nothing. A
    // result above 1 is what Parcel takes for a face with a hole.
    static int Rings(const cAttribut& record)
    {
        int rings = 0;
        for (LcHandle e : record.Entities)
            rings += cEnt(e).GetType() == LC_ENT_POLYLINE ? 1 : 0;
        return rings;
    }
    // The first parcel drawn as several rings (a face with a hole), else
    // the first parcel with a ring.
    const cAttribut* Parcel() const
    {
        // Remembers the first parcel with exactly one ring while the search goes on for one with
        // several. It stays null if there is no parcel with a ring, so callers assert the result
        // before using it.
        const cAttribut* first = nullptr;
        for (const auto& record : main->Reader->AttributeRecords) {
            // The class pointer is tested before its LAB is read, because a record may have no
            // class.
            if (!record->Class || record->Class->LAB != QLatin1String("H_11_4_0") || Rings(*record) == 0)
                continue;
            // The pointer is borrowed: the record stays owned by the reader's AttributeRecords and
            // must not be used after another reading has replaced them.
            if (Rings(*record) > 1)
                return record.get();
            if (!first)
                first = record.get();
        }
        return first;
    }
    // Its first ring.
    static LcHandle Ring(const cAttribut& record)
    {
        for (LcHandle e : record.Entities)
            if (cEnt(e).GetType() == LC_ENT_POLYLINE)
                return e;
        // Handle 0 means that the record has no polyline. Records from Parcel do not get here, as
        // it passes over those without a ring.
        return 0;
    }
    // Selects the entity in the engine and runs the handler of the
    // selection event as the engine's click does (an API selection raises
    // no event).
    void SelectAndNotify(LcHandle entity)
    {
        lcBlockSelectEnt(V->GetModelSpace(), entity, 1);
        TMainForm::OnSelectionEvent(V->GetDrawing(), int32_t(V->GetModelSpace()), 1, int32_t(entity),
                                    int32_t(V->GetWindow()), 0);
    }
};

// Goes the whole way from a real mouse click, where most other tests call the handler through
// SelectAndNotify. It aims at a parcel's edge, then checks in turn the list, the highlight in the
// paint list, the pixels on the canvas and the lines of Memo1.
TEST_F(InfoPanel, AClickOnAParcelListsItsPartsAndHighlightsThem)
{
    ShowMain();
    // The window is shown before the zoom, and pending events are handled after it, because the
    // conversion to pixels further down depends on the final size and view. A later resize or zoom
    // would make the click miss the edge.
    V->ZoomExtents();
    QApplication::processEvents();
    const cAttribut* parcel = Parcel();
    ASSERT_NE(parcel, nullptr);
    const LcHandle ring = Ring(*parcel);
    // The middle of the ring's longest edge, in pixels.
    double bestLength = -1.0, mx = 0.0, my = 0.0;
    LcHandle v = lcPlineGetVer(ring, 0);
    const int vertices = cPline(ring).GetPointCount();
    LcHandle w = lcPlineGetNextVer(ring, v);
    // Visits the edges between successive vertices: with 4 vertices, k runs from 1 to 3 and gives
    // 0-1, 1-2 and 2-3. The closing edge from the last vertex to the first is not considered. In
    // the step, v takes the old w before w moves on.
    for (int k = 1; k < vertices && w; ++k, v = w, w = lcPlineGetNextVer(ring, w)) {
        const double ax = lcPropGetFloat(v, LC_PROP_VER_X), ay = lcPropGetFloat(v, LC_PROP_VER_Y);
        const double bx = lcPropGetFloat(w, LC_PROP_VER_X), by = lcPropGetFloat(w, LC_PROP_VER_Y);
        // bestLength starts at -1, so the first edge is accepted even with length 0 and mx, my
        // hold a point of the ring after one turn.
        if (std::hypot(bx - ax, by - ay) > bestLength) {
            bestLength = std::hypot(bx - ax, by - ay);
            mx = (ax + bx) / 2;
            my = (ay + by) / 2;
        }
    }
    int32_t px = 0, py = 0;
    // Drawing units become pixels of the engine window, the coordinates in which the mouse event
    // is sent to the canvas.
    lcWndCoordFromDrw(V->GetWindow(), mx, my, &px, &py);
    ASSERT_NE(Canvas(), nullptr);
    QTest::mouseClick(Canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(px, py));
    QApplication::processEvents();
    int selected = 0;
    // Walks through all entities of the model space, since the click may have chosen another one
    // than the ring aimed at.
    for (LcHandle e = lcBlockGetFirstEnt(V->GetModelSpace()); e; e = lcBlockGetNextEnt(V->GetModelSpace(), e))
        selected += lcPropGetBool(e, 3029) ? 1 : 0;
    EXPECT_EQ(selected, 0) << "the panel took the selection; clicked at " << px << "," << py << " canvas "
                           << Canvas()->width() << "x" << Canvas()->height() << " " << main->bActive->text().toStdString();

    // The zero count above would also hold after a click that hit nothing, so a filled list is
    // needed to show that the click worked.
    ASSERT_GT(main->clbInfo->count(), 0) << "the click selected something";
    EXPECT_EQ(main->navBar->ActivePanel(), 0);
    EXPECT_EQ(main->bActive->text(), QStringLiteral("Désactiver"));
    // Each row keeps its entity's handle in Qt::UserRole. The checks go on from the handle in row
    // 0 instead of from ring, because another entity may lie under the same pixel and be the one
    // picked.
    const LcHandle chosen = LcHandle(main->clbInfo->item(0)->data(Qt::UserRole).toULongLong());
    const cAttribut* record = main->Reader->AttributesOf(chosen);
    ASSERT_NE(record, nullptr);
    // One row for each entity of the record: the chosen one first, the others after it with the "
    // =>" prefix.
    ASSERT_EQ(main->clbInfo->count(), int(record->Entities.size()));
    EXPECT_EQ(main->clbInfo->item(0)->text(),
              main->Reader->ClassDefinitionOf(chosen) + QStringLiteral(" (")
                  + KindName(main->Reader->ClassKindOf(chosen)) + u')');
    for (int i = 1; i < main->clbInfo->count(); ++i)
        EXPECT_TRUE(main->clbInfo->item(i)->text().startsWith(QStringLiteral("  =>")));

    // The highlight: the chosen entity red, the others green, width 3.
    ASSERT_EQ(V->PaintList->Count(), int(record->Entities.size()));
    // Colours carry red in the lowest byte: 255 is 0x0000FF, full red, and 32768 is 0x008000, a
    // green of 128 in the second byte.
    EXPECT_EQ(V->PaintList->GetColor(0), 255);
    EXPECT_EQ(V->PaintList->GetWidth(0), 3);
    for (int i = 1; i < V->PaintList->Count(); ++i)
        EXPECT_EQ(V->PaintList->GetColor(i), 32768);
    // The paint list only tells what should be drawn; the grabbed image shows that it reached the
    // canvas. The limits on the three channels let slightly blended red pixels count and keep out
    // white, grey and green ones.
    const QImage image = Canvas()->grab().toImage();
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60)
                ++red;
        }
    EXPECT_GT(red, 0);

    // The description.
    const QStringList lines = Lines(main->Memo1);
    // Stops the test here if the text is too short, because the lines below are read by fixed
    // index.
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(lines[0], QStringLiteral("Entité : ") + QString::number(chosen)) << "the number named";
    EXPECT_EQ(lines[1], QStringLiteral("Label : ") + main->Reader->ClassCodeOf(chosen));
    EXPECT_EQ(lines[2], QStringLiteral("Libelle : ") + main->Reader->ClassDefinitionOf(chosen));
    EXPECT_EQ(lines[3], QStringLiteral("Layer   : ") + cLayer(cEnt(chosen).GetLayer()).GetName());
    EXPECT_EQ(lines[4], QString());
    cPline polyline(chosen);
    ASSERT_EQ(polyline.GetType(), LC_ENT_POLYLINE);
    EXPECT_EQ(lines[5], polyline.IsClosed() ? QStringLiteral("** Surface **") : QStringLiteral("** Ligne **"));
    // A ring alone measures itself; the area of a face with holes is the
    // object's (AParcelWithAHoleShowsTheObjectsAreaOnEitherRing).
    if (record->Entities.size() == 1) {
        // The last line depends on the ring: a closed polyline ends with its area, an open one
        // with its length.
        EXPECT_EQ(lines.last(), polyline.IsClosed()
                                    ? QStringLiteral("Surface : ") + Number(polyline.GetArea())
                                    : QStringLiteral("Longueur : ") + Number(polyline.GetLength()));
    }
    if (record->Entities.size() > 1 && polyline.IsClosed()) {
        EXPECT_TRUE(lines.contains(QStringLiteral("Face a trous : %1 éléments").arg(record->Entities.size())));
    }
}

// The attribute without value comes first in the class, so a listing that ended at the first empty
// value would show nothing at all. Finding IDU, SUPF and INDP proves that the loop goes on past
// it.
TEST_F(InfoPanel, AttributesAfterOneWithoutValueAreShown)
{
    // The parcels of this exchange have no COAR, their class's first attribute.
    const cAttribut* parcel = Parcel();
    ASSERT_NE(parcel, nullptr);
    ASSERT_TRUE(parcel->FindValue(QStringLiteral("COAR")).isEmpty());
    const QString idu = parcel->FindValue(QStringLiteral("IDU"));
    ASSERT_FALSE(idu.isEmpty());
    // The button's caption is also the panel's state: "Désactiver" is what it offers while the
    // panel is active. Setting the text is enough to make the next selection fill the list.
    main->bActive->setText(QStringLiteral("Désactiver"));
    SelectAndNotify(Ring(*parcel));
    const QStringList lines = Lines(main->Memo1);
    EXPECT_TRUE(lines.contains(QStringLiteral("IDU : ") + idu)) << main->Memo1->toPlainText().toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("SUPF : ") + parcel->GetValue(QStringLiteral("SUPF"))));
    EXPECT_TRUE(lines.contains(QStringLiteral("INDP : ") + parcel->GetValue(QStringLiteral("INDP"))))
        << "coded values show their description";
    // An attribute without value leaves no trace, not even its name with an empty right side.
    EXPECT_FALSE(main->Memo1->toPlainText().contains(QStringLiteral("COAR"))) << main->Memo1->toPlainText().toStdString();
}

// 13029-0A01, read from its archive: most of its parcels lack their
// class's first attribute (COAR).
class InfoPanelArchive : public InfoPanel {
protected:
    // For a sheet inside an archive the path is just the header's name within it, and the
    // archive's own path goes into the second list at the same index.
    void Read() override
    {
        main->Reader->ExchangePaths << QStringLiteral("E0000A01.THF");
        main->Reader->ExchangeArchives << QStringLiteral(
            VELQUEN_TESTDATA_DIR "/edigeo/qgiscadastre-13029-0A01/edigeo-130290000A01.tar.bz2");
        main->Reader->ExchangeStates += u'0';
        main->Reader->SetMode(1);
        main->Reader->ReadLots(0);
    }
    // Finds a parcel by its IDU, or answers null if the exchange has none, which callers assert.
    // The class is compared too, because labels have records of their own.
    const cAttribut* ParcelOf(const QString& idu) const
    {
        for (const auto& record : main->Reader->AttributeRecords)
            if (record->Class && record->Class->LAB == QLatin1String("H_11_4_0")
                && record->FindValue(QStringLiteral("IDU")) == idu)
                return record.get();
        return nullptr;
    }
};

TEST_F(InfoPanelArchive, AttributesPastAMissingFirstOneAreListed)
{
    int checked = 0;
    for (const auto& record : main->Reader->AttributeRecords) {
        // Parcels, not their labels' records.
        if (!record->Class || record->Class->LAB != QLatin1String("H_11_4_0") || record->Entities.empty()
            || record->FindValue(QStringLiteral("IDU")).isEmpty() || !record->FindValue(QStringLiteral("COAR")).isEmpty())
            continue;
        // Emptied on each turn so that the lines found belong to this record and not to one shown
        // before.
        main->Memo1->clear();
        main->ShowObjectAttributes(record.get());
        const QStringList lines = Lines(main->Memo1);
        EXPECT_TRUE(lines.contains(QStringLiteral("IDU : ") + record->FindValue(QStringLiteral("IDU"))))
            << main->Memo1->toPlainText().toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("INDP : ") + record->GetValue(QStringLiteral("INDP"))));
        // Twenty parcels are enough. The check after the loop fails if fewer were found, so the
        // test cannot pass by having compared nothing.
        if (++checked == 20)
            break;
    }
    EXPECT_EQ(checked, 20);
}

// A mouse click on a row shows its object once: one zoom with "Auto", for
// a row newly chosen as for the row already chosen.
TEST_F(InfoPanelArchive, AMouseClickOnARowShowsItsObjectOnce)
{
    // A parcel with a hole: two rings, two rows.
    const cAttribut* parcel = ParcelOf(QStringLiteral("0290000A0053"));
    ASSERT_NE(parcel, nullptr);
    ShowMain();
    main->bActive->setText(QStringLiteral("Désactiver"));
    SelectAndNotify(Ring(*parcel));
    ASSERT_GE(main->clbInfo->count(), 2);
    main->zAuto->setChecked(true);
    // Counts the zoom commands among all those the spy recorded; other window commands may occur
    // without harm.
    const auto zooms = [](const WindowCommandSpy& spy) {
        return std::count_if(spy.calls.begin(), spy.calls.end(),
                             [](const WindowCommandSpy::Call& c) { return c.command == LC_CMD_ZOOM_SELECTION; });
    };
    // visualItemRect answers in coordinates of the viewport, so the click has to be sent to the
    // viewport and not to the list widget around it.
    const auto click = [this](int row) {
        const QRect place = main->clbInfo->visualItemRect(main->clbInfo->item(row));
        QTest::mouseClick(main->clbInfo->viewport(), Qt::LeftButton, {}, place.center());
    };
    // The first click chooses a new row, the second hits the row that is already current, the
    // third changes row again. A panel reacting to both the row change and the click would zoom
    // twice on the first; one reacting to the row change alone would not zoom on the second.
    for (const int row : {1, 1, 0}) {
        SCOPED_TRACE(row);
        // A new spy for each turn, so the count expected to be 1 covers one click and not the sum
        // of those so far.
        WindowCommandSpy spy;
        click(row);
        EXPECT_EQ(main->clbInfo->currentRow(), row);
        EXPECT_EQ(zooms(spy), 1);
        EXPECT_EQ(Lines(main->Memo1).first(), QStringLiteral("Entité : ")
                                                   + QString::number(main->clbInfo->item(row)->data(Qt::UserRole).toULongLong()));
    }
}

// What GDAL reads of two parcels of this exchange: 0290000A0053 is a
// polygon with one hole whose exterior ring encloses 43124.1908 m² and
// whose area (OGR_GEOM_AREA) is 42887.4930 m²; 0290000A0942 has every
// attribute (COAR "A", INDP "01", SUPF 2720).
TEST_F(InfoPanelArchive, AParcelWithAHoleShowsTheObjectsAreaOnEitherRing)
{
    const cAttribut* parcel = ParcelOf(QStringLiteral("0290000A0053"));
    ASSERT_NE(parcel, nullptr);
    LcHandle outer = 0, inner = 0;
    // The exterior ring is the polyline with the largest area, whatever the order of the entities.
    // While outer is still 0 the first polyline is taken without measuring anything.
    for (LcHandle e : parcel->Entities)
        if (cEnt(e).GetType() == LC_ENT_POLYLINE && (!outer || cPline(e).GetArea() > cPline(outer).GetArea()))
            outer = e;
    for (LcHandle e : parcel->Entities)
        if (cEnt(e).GetType() == LC_ENT_POLYLINE && e != outer)
            inner = e;
    ASSERT_NE(outer, 0u);
    ASSERT_NE(inner, 0u);
    // Confirms that the right ring was taken for the exterior before the panel's figures are
    // judged against it.
    ASSERT_EQ(Number(cPline(outer).GetArea()), QStringLiteral("43124,191"));
    main->bActive->setText(QStringLiteral("Désactiver"));
    SelectAndNotify(inner);
    const QStringList innerLines = Lines(main->Memo1);
    // The hole is 43124.191 - 42887.493 = 236.698 m², so a panel that measured the clicked ring
    // alone would show 236,698 here and 43124,191 for the outer one.
    EXPECT_EQ(innerLines.last(), QStringLiteral("Surface : 42887,493")) << "the object's, not the hole's";
    EXPECT_TRUE(innerLines.contains(QStringLiteral("Longueur : ")
                                    + Number(cPline(outer).GetLength() + cPline(inner).GetLength())));
    SelectAndNotify(outer);
    // Two rows and not four: the second selection replaces the list left by the first.
    ASSERT_EQ(main->clbInfo->count(), 2);
    EXPECT_TRUE(main->clbInfo->item(1)->text().startsWith(QStringLiteral("  =>")));
    const QStringList lines = Lines(main->Memo1);
    EXPECT_TRUE(lines.contains(QStringLiteral("Face a trous : 2 éléments")));
    EXPECT_EQ(lines.last(), QStringLiteral("Surface : 42887,493"));

    // The arrow keys choose a row of the list as a click does.
    main->clbInfo->setFocus();
    // Row 0 is current after the selection, so one step down reaches the other ring and the step
    // up below comes back.
    QTest::keyClick(main->clbInfo, Qt::Key_Down);
    ASSERT_EQ(main->clbInfo->currentRow(), 1);
    EXPECT_EQ(Lines(main->Memo1).first(),
              QStringLiteral("Entité : ") + QString::number(main->clbInfo->item(1)->data(Qt::UserRole).toULongLong()));
    QTest::keyClick(main->clbInfo, Qt::Key_Up);
    EXPECT_EQ(Lines(main->Memo1).first(),
              QStringLiteral("Entité : ") + QString::number(main->clbInfo->item(0)->data(Qt::UserRole).toULongLong()));
    // These lines were copied before the arrow keys were pressed and describe the selection of the
    // outer ring.
    EXPECT_TRUE(lines.contains(QStringLiteral("IDU : 0290000A0053")));
    // Both spellings of the same number are accepted. The value is the attribute stored in the
    // exchange, which differs from the 42887,493 measured on the rings.
    EXPECT_TRUE(lines.contains(QStringLiteral("SUPF : 41945")) || lines.contains(QStringLiteral("SUPF : +41945.")))
        << main->Memo1->toPlainText().toStdString();

    const cAttribut* full = ParcelOf(QStringLiteral("0290000A0942"));
    ASSERT_NE(full, nullptr);
    main->Memo1->clear();
    main->ShowObjectAttributes(const_cast<cAttribut*>(full));
    const QStringList all = Lines(main->Memo1);
    // Five lines for COAR, IDU, INDP, SUPF and TEX: ShowObjectAttributes writes one line per
    // attribute and adds no heading or blank line.
    EXPECT_EQ(all.size(), 5) << main->Memo1->toPlainText().toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("COAR : A")));
    EXPECT_TRUE(all.contains(QStringLiteral("IDU : 0290000A0942")));
    EXPECT_TRUE(all.contains(QStringLiteral("TEX : 942")));
}

TEST_F(InfoPanel, TheGeometryPageListsTheRingsVertices)
{
    const cAttribut* parcel = Parcel();
    ASSERT_NE(parcel, nullptr);
    main->bActive->setText(QStringLiteral("Désactiver"));
    const LcHandle ring = Ring(*parcel);
    SelectAndNotify(ring);
    // The page is turned after the selection here, and before it in the tests that follow; MemoGeo
    // has to be filled in either order.
    main->pcInfo->setCurrentWidget(main->tsGeometrie);
    const QStringList lines = Lines(main->MemoGeo);
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("Entité : ") + QString::number(ring));
    EXPECT_EQ(lines[1], QStringLiteral("Label : H_11_4_0"));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Libelle : ")));
    EXPECT_EQ(lines[3], QStringLiteral("** Surface **"));
    const int count = cPline(ring).GetPointCount();
    EXPECT_EQ(lines[4], QString::number(count) + QStringLiteral(" Points"));
    // Five heading lines, one line per vertex and two more after them: a ring of 4 vertices gives
    // 11 lines. The exact size also keeps the indexes 5 + i below within the list.
    ASSERT_EQ(lines.size(), 5 + count + 2);
    LcHandle v = lcPlineGetVer(ring, 0);
    for (int i = 0; i < count; ++i, v = lcPlineGetNextVer(ring, v))
        EXPECT_EQ(lines[5 + i], Number(lcPropGetFloat(v, LC_PROP_VER_X)) + QStringLiteral("  ")
                                    + Number(lcPropGetFloat(v, LC_PROP_VER_Y)) + QStringLiteral("  ")
                                    + Number(lcPropGetFloat(v, LC_PROP_VER_Z)));
    // The geometry page selects the entity it shows.
    EXPECT_TRUE(lcPropGetBool(ring, 3029));
}

// The geometry page selects the entity it shows; a click after it, on
// either page, shows the object of that click alone, never the one shown
// before it first.
TEST_F(InfoPanel, EachClickShowsItsOwnObjectOnEitherPage)
{
    std::vector<LcHandle> rings;
    // Takes parcels made of a single entity, so that every click must give exactly one row and any
    // extra row comes from an earlier object.
    for (const auto& record : main->Reader->AttributeRecords)
        if (record->Class && record->Class->LAB == QLatin1String("H_11_4_0") && Rings(*record) == 1
            && record->Entities.size() == 1 && rings.size() < 3)
            rings.push_back(Ring(*record));
    ASSERT_EQ(rings.size(), 3u);
    main->bActive->setText(QStringLiteral("Désactiver"));
    main->pcInfo->setCurrentWidget(main->tsGeometrie);
    const QString entityLine = QStringLiteral("Entité : ");
    // On the second turn rings[0] is still selected by the geometry page when rings[1] is clicked,
    // so a panel that took the first selected entity it met would show the wrong parcel.
    for (int click = 0; click < 2; ++click) {
        SelectAndNotify(rings[click]);
        ASSERT_EQ(main->clbInfo->count(), 1) << "click " << click;
        EXPECT_EQ(Lines(main->MemoGeo).first(), entityLine + QString::number(rings[click])) << "click " << click;
        EXPECT_EQ(Lines(main->Memo1).first(), entityLine + QString::number(rings[click])) << "click " << click;
        EXPECT_TRUE(lcPropGetBool(rings[click], 3029));
    }
    // The same risk from the other page: the entity last shown by the geometry page must not come
    // back in front of the one clicked now.
    main->pcInfo->setCurrentWidget(main->tsInfo);
    SelectAndNotify(rings[2]);
    ASSERT_EQ(main->clbInfo->count(), 1);
    EXPECT_EQ(main->clbInfo->item(0)->data(Qt::UserRole).toULongLong(), rings[2]);
    EXPECT_EQ(Lines(main->Memo1).first(), entityLine + QString::number(rings[2]));
    // The same object clicked again is shown again.
    main->pcInfo->setCurrentWidget(main->tsGeometrie);
    SelectAndNotify(rings[2]);
    ASSERT_EQ(main->clbInfo->count(), 1);
    EXPECT_EQ(Lines(main->MemoGeo).first(), entityLine + QString::number(rings[2]));
}

TEST_F(InfoPanel, ATextShowsItsStringAndItsAngleInDegrees)
{
    cText text;
    // The text is put straight into the drawing and does not come from the exchange. Its angle is
    // given in radians and is negative, the case that needs bringing into the range of a full
    // turn.
    ASSERT_NE(text.Add(V->GetModelSpace(), QStringLiteral("ABC"), 10.0, 20.0, 0, 2.0, 1.0, -std::numbers::pi / 2, 0.0),
              0u);
    main->bActive->setText(QStringLiteral("Désactiver"));
    main->pcInfo->setCurrentWidget(main->tsGeometrie);
    SelectAndNotify(text.Handle());
    const QStringList info = Lines(main->Memo1);
    EXPECT_TRUE(info.contains(QStringLiteral("** Texte **")));
    EXPECT_TRUE(info.contains(QStringLiteral("Texte :  ABC")));
    const QStringList geometry = Lines(main->MemoGeo);
    // -π/2 radians is -90 degrees, shown as -90 + 360 = 270.
    EXPECT_TRUE(geometry.contains(QStringLiteral("Angle :270,000"))) << main->MemoGeo->toPlainText().toStdString();
    EXPECT_EQ(geometry.last(), QStringLiteral("10,000  20,000  0,000"));
}

TEST_F(InfoPanel, APointShowsOneSymbolLine)
{
    cPoint point;
    ASSERT_NE(point.Add(V->GetModelSpace(), 1.5, 2.5, 3.0), 0u);
    main->bActive->setText(QStringLiteral("Désactiver"));
    main->pcInfo->setCurrentWidget(main->tsGeometrie);
    SelectAndNotify(point.Handle());
    const QStringList geometry = Lines(main->MemoGeo);
    ASSERT_GE(geometry.size(), 4);
    // The first three lines name the entity, its label and its libelle. Everything from the fourth
    // on is compared as a whole, so a repeated symbol line or a missing blank one fails.
    EXPECT_EQ(geometry.mid(3), (QStringList{QStringLiteral("** Symbole **"), QStringLiteral("Point : "), QString(),
                                            QStringLiteral("1,500  2,500  3,000")}));
    EXPECT_EQ(Lines(main->Memo1).count(QStringLiteral("** Symbole **")), 1);
}

TEST_F(InfoPanel, NothingIsListedWhileThePanelIsInactiveOrForHatchesOnly)
{
    const cAttribut* parcel = Parcel();
    ASSERT_NE(parcel, nullptr);
    // "Activer": the list is not rebuilt by a selection made meanwhile.
    main->bActive->setText(QStringLiteral("Activer"));
    lcBlockSelectEnt(V->GetModelSpace(), Ring(*parcel), 1);
    // Called directly, without the event handler, to show that the refresh itself respects the
    // inactive state.
    main->ShowSelectionInfo();
    EXPECT_EQ(main->clbInfo->count(), 0);

    // A selection of hatches only: the list stays empty.
    main->bActive->setText(QStringLiteral("Désactiver"));
    // Drops the parcel selected above; it would be listed now that the panel is active, and the
    // selection would no longer hold hatches only.
    lcBlockUnselect(V->GetModelSpace());
    const LcHandle hatch = lcBlockAddHatch(V->GetModelSpace(), QStringLiteral("SOLID"), QString(), 1, 0);
    // The boundary points must be given between the start and end calls; the four corners form a
    // square of side 4, and the first is not repeated.
    lcHatchBoundStart(hatch);
    for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 4.0}, {0.0, 4.0}})
        lcHatchBoundPoint(hatch, x, y);
    lcHatchBoundEnd(hatch);
    // Makes sure that the entity is a hatch, so that the empty list below is due to its type.
    ASSERT_EQ(cEnt(hatch).GetType(), LC_ENT_HATCH);
    SelectAndNotify(hatch);
    EXPECT_EQ(main->clbInfo->count(), 0);
}

} // namespace
