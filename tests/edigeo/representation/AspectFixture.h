// AspectFixture.h: the representation window over a drawing document of the
// real engine: a settings folder of its own holding the shipped table
// (Defaut.dlx) and prototype (proto.lcd), a reader in mode 1 that is the
// program's reader, the window made and its default representation loaded
// as the main window does at start-up; message boxes and file dialogs
// answered by script; helpers to read an exchange, find grid rows, click
// cells and look at the main window's pixels.
#pragma once

#include "tests/edigeo/DrawingFixture.h"

#include "drawing/common/Utilities.h"
#include "drawing/wrappers/Selection.h"
#include "drawing/wrappers/TableObjects.h"
#include "edigeo/RepresentationFile.h"
#include "edigeo/representation/Aspect.h"
#include "edigeo/representation/Representation.h"
#include "platform/ScriptedFileDialogs.h"
#include "platform/ScriptedMessages.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace aspectfixture {

using namespace drawingfixture;

inline QString Edab01()
{
    return TestData(QStringLiteral("geotools-EDAB01/E000AB01.THF"));
}

inline QString SeedFile(const char* name)
{
    return QStringLiteral(VELQUEN_TEST_PROGRAM_DIR "/general/") + QString::fromLatin1(name);
}

// The values ogrinfo's SQLite dialect gives for a query, in output order
// ("SUM(...) (Integer) = 107" gives "107").
inline QStringList OgrSql(const QString& thf, const QString& sql)
{
    QProcess process;
    process.start(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-q"), QStringLiteral("-dialect"),
                                              QStringLiteral("SQLite"), QStringLiteral("-sql"), sql, thf});
    process.waitForFinished(120000);
    QStringList values;
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n')) {
        const qsizetype equal = line.indexOf(QLatin1String(") = "));
        if (line.startsWith(QLatin1String("  ")) && equal > 0)
            values.append(line.mid(equal + 4).trimmed());
    }
    return values;
}

class AspectTest : public EngineSuite {
protected:
    void SetUp() override
    {
        EngineSuite::SetUp();
        savedSettings = SettingsFolder;
        SettingsFolder = settings.path();
        ASSERT_TRUE(QFile::copy(SeedFile("Defaut.dlx"), settings.filePath(QStringLiteral("Defaut.dlx"))));
        ASSERT_TRUE(QFile::copy(SeedFile("proto.lcd"), settings.filePath(QStringLiteral("proto.lcd"))));
        reading = std::make_unique<DrawnReading>();
        EdigeoReader = reading->reader.get();
        window = std::make_unique<TAspect>(nullptr);
        window->LoadDefaultRepresentation();
    }

    void TearDown() override
    {
        window.reset();
        EdigeoReader = nullptr;
        reading.reset();
        SettingsFolder = savedSettings;
        EngineSuite::TearDown();
    }

    cEDIGEO& Reader() { return *reading->reader; }
    TAspect& W() { return *window; }

    // Reads one exchange into the main drawing, as "Ajoute" does.
    void Read(const QString& thf, const QString& archive = QString())
    {
        reading->Add(thf, archive);
        reading->ReadAll();
    }

    // Shows the window (FormShow) and lets it lay itself out.
    void Show()
    {
        window->show();
        QApplication::processEvents();
    }

    // The class of that key ("H_11_4_0|4", "E_2_1_0|4DUR01"), which must exist.
    cDefinition& Class(const QString& key)
    {
        cDefinition* definition = Reader().Classes.FindByKey(key);
        EXPECT_NE(definition, nullptr) << key.toStdString();
        static cDefinition none;
        return definition ? *definition : none;
    }

    // The grid row of a class (-1 when it is not listed).
    int RowOf(const cDefinition& definition) const
    {
        for (int row = 0; row < window->Table->rowCount(); ++row)
            if (window->ClassOfRow(row) == &definition)
                return row;
        return -1;
    }
    // The group row of a label (-1 when none).
    int GroupRowOf(const QString& label) const
    {
        for (int row = 0; row < window->Table->rowCount(); ++row)
            if (window->CellText(row, TAspect::ColClass) == QLatin1String("0")
                && window->CellText(row, TAspect::ColCode) == label)
                return row;
        return -1;
    }

    QPoint CellCentre(int row, int column) const
    {
        return window->Table->visualRect(window->Table->model()->index(row, column)).center();
    }
    void ClickCell(int row, int column)
    {
        window->Table->scrollTo(window->Table->model()->index(row, column));
        QTest::mouseClick(window->Table->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(row, column));
    }
    // A right click on a cell: the press, then the context-menu event the
    // window system sends with it.
    void RightClickCell(int row, int column)
    {
        window->Table->scrollTo(window->Table->model()->index(row, column));
        QWidget* viewport = window->Table->viewport();
        const QPoint at = CellCentre(row, column);
        QTest::mouseClick(viewport, Qt::RightButton, Qt::NoModifier, at);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &menu);
    }
    // The click on a list item, as the user makes it.
    static void ClickItem(QListWidget* list, int index)
    {
        QListWidgetItem* item = list->item(index);
        ASSERT_NE(item, nullptr);
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());
    }
    static int IndexOfText(const QListWidget* list, const QString& text)
    {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text() == text)
                return i;
        return -1;
    }

    // Only the layers given stay visible, for a grab that shows them alone.
    void ShowOnly(std::initializer_list<LcHandle> layers)
    {
        for (LcHandle layer = lcDrwGetFirstObject(Drawing(), LC_OBJ_LAYER); layer;
             layer = lcDrwGetNextObject(Drawing(), layer))
            cLayer(layer).SetVisible(std::find(layers.begin(), layers.end(), layer) != layers.end());
    }
    // The main window zoomed on an entity (engine command 406 on it alone,
    // the selection cleared again), then its picture.
    QImage GrabAround(LcHandle entity)
    {
        lcBlockSelectEnt(Model(), 0, 0);
        lcBlockSelectEnt(Model(), entity, 1);
        lcWndExeCommand(Window(), 406, 0);
        lcBlockSelectEnt(Model(), 0, 0);
        document->Redraw();
        QApplication::processEvents();
        return Grab();
    }
    QPoint PixelOf(double x, double y) const
    {
        int32_t px = -1, py = -1;
        lcWndCoordFromDrw(Window(), x, y, &px, &py);
        return QPoint(px, py);
    }
    // A point well inside a closed polyline: the middle of the longest run
    // inside it of the horizontal line through its centre.
    static QPointF InsidePoint(LcHandle polyline)
    {
        QPolygonF ring;
        for (const stEDIPoint& p : VerticesOf(polyline))
            ring << QPointF(p.x, p.y);
        const QRectF box = ring.boundingRect();
        QPointF best = box.center();
        double bestRun = -1, runStart = 0;
        bool inside = false;
        const int steps = 400;
        for (int i = 0; i <= steps; ++i) {
            const QPointF p(box.left() + box.width() * i / steps, box.center().y());
            const bool now = i < steps && ring.containsPoint(p, Qt::OddEvenFill);
            if (now && !inside)
                runStart = p.x();
            if (!now && inside && p.x() - runStart > bestRun) {
                bestRun = p.x() - runStart;
                best = QPointF((runStart + p.x()) / 2, p.y());
            }
            inside = now;
        }
        return best;
    }

    QTemporaryDir settings;
    QString savedSettings;
    platform::ScriptedMessages messages;
    platform::ScriptedFileDialogs dialogs;
    std::unique_ptr<DrawnReading> reading;
    std::unique_ptr<TAspect> window;
};

// A packed colour 0x00BBGGRR as a pixel's colour without its alpha.
inline QRgb Rgb(int32_t packed)
{
    return qRgb(packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF) & 0xFFFFFF;
}

inline QRgb PixelAt(const QImage& image, QPoint at)
{
    return image.pixel(at) & 0xFFFFFF;
}

} // namespace aspectfixture
