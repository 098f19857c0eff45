// ReadingPaintsTest.cpp: while "Ajoute" reads a sheet the drawing area does
// not paint (each paint would draw everything read so far, at each step the
// progress window lets events run); it paints once the reading is over, the
// sheet's pixels then on it, also after a reading the user stopped.
#include "tests/app/AppFixture.h"

#include "edigeo/Archive.h"
#include "edigeo/selection/SelectionDialog.h"

#include <QEvent>
#include <QHash>
#include <QImage>

namespace {

using namespace apptest;

// A sheet that fills the area when read (the loose EDAB01's two groups lie
// far apart, each a few pixels).
const QString kAb01Archive =
    QStringLiteral(VELQUEN_TESTDATA_DIR "/edigeo/qgiscadastre-25354-AB01/edigeo-25354000AB01.tar.bz2");

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

struct ReadingPaintsRow {
    const char* name;
    bool stopped; // "Annuler" pressed once the vector members are read
};

class ReadingPaints : public MainWindowTest, public ::testing::WithParamInterface<ReadingPaintsRow> {};

// The pixels of the picture unlike its commonest colour.
int InkedPixels(const QImage& image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    int most = 0;
    for (const int count : counts)
        most = std::max(most, count);
    return image.width() * image.height() - most;
}

} // namespace

TEST_P(ReadingPaints, TheDrawingAreaPaintsOnceTheReadingIsOver)
{
    ShowMain();
    QWidget* canvas = main->Panel1->findChild<QWidget*>(QStringLiteral("velcadCanvas"));
    ASSERT_TRUE(canvas && canvas->isVisible());
    ModalWatcher selection([this](QWidget* modal) {
        if (auto* dialog = qobject_cast<TFOuvre*>(modal)) {
            main->Reader->ExchangePaths << cBZ2(kAb01Archive).FilesWithExt(QStringLiteral(".THF")).value(0);
            main->Reader->ExchangeArchives << kAb01Archive;
            main->Reader->ExchangeStates += u'0';
            static_cast<QDialog*>(dialog)->done(platform::mrOk);
        }
    });
    bool clicked = false;
    QTimer cancel;
    cancel.setInterval(0);
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        if (GetParam().stopped && !clicked && main->Reader->Progress->isVisible()
            && main->Reader->Progress->Label1->text().startsWith(QStringLiteral("Lecture : "))) {
            clicked = true;
            main->Reader->Progress->Button1->click();
        }
    });
    cancel.start();
    PaintCounter during;
    canvas->installEventFilter(&during);
    main->FicAjouteExecute();
    canvas->removeEventFilter(&during);
    cancel.stop();
    ASSERT_EQ(clicked, GetParam().stopped);
    ASSERT_EQ(main->Reader->ExchangePaths.isEmpty(), GetParam().stopped);
    // The selection dialog's closing may show the area again, once or twice.
    EXPECT_LE(during.paints, 2);

    PaintCounter after;
    canvas->installEventFilter(&after);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    canvas->removeEventFilter(&after);
    EXPECT_TRUE(canvas->updatesEnabled());
    EXPECT_GE(after.paints, 1);
    if (!GetParam().stopped)
        EXPECT_GT(InkedPixels(canvas->grab().toImage().convertToFormat(QImage::Format_RGB32)), 500);
}

INSTANTIATE_TEST_SUITE_P(Sheets, ReadingPaints,
                         ::testing::Values(ReadingPaintsRow{"Read", false}, ReadingPaintsRow{"Stopped", true}),
                         [](const auto& info) { return std::string(info.param.name); });
