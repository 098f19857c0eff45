// ProgressPlaceX11Test.cpp: under a real X server and window manager, over
// the maximised main window, the progress window of a reading of several
// exchanges, shown for each exchange and hidden after it, stands at every
// showing where it stood for the first: the same top, the same middle,
// whatever its caption's width, over the drawing and over no command of the
// main window.
#include "tests/X11WindowStates.h"
#include "tests/app/CadViewX11Fixture.h"
#include "tests/app/ElevenExchanges.h"

#include "app/mainwindow/NavBar.h"

#include <QMenuBar>
#include <QScreen>

namespace {

using namespace apptest;

class ProgressPlace : public CadViewX11Test {};

QString Text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

TEST_F(ProgressPlace, EveryExchangeShowsItWhereTheFirstDid)
{
    ListElevenExchanges(*main);
    main->Reader->SetMode(1);
    TJauge* progress = main->Reader->Progress.get();
    // The showings of the first exchanges and of those whose count widens
    // the caption, once the window manager has framed the window and left
    // it still.
    QStringList captions;
    QList<QRect> frames;
    int showing = 0;
    QObject::connect(progress, &QWidget::windowTitleChanged, progress, [&](const QString& title) {
        if (!title.startsWith(QStringLiteral("Lecture de : ")) || !progress->isVisible())
            return;
        if (++showing > 3 && showing < 10)
            return;
        EXPECT_TRUE(x11states::WaitFramedAndStill(progress, 10000, 300)) << title.toStdString();
        captions << title;
        frames << progress->frameGeometry();
    });
    main->Reader->ReadLots(1);
    ASSERT_EQ(frames.size(), 5);
    EXPECT_GT(frames.last().width(), frames.first().width()) << "the count of two digits widens it";

    const auto global = [](const QWidget* control) { return QRect(control->mapToGlobal(QPoint(0, 0)), control->size()); };
    const QRect drawing = global(main->Panel1);
    for (qsizetype i = 0; i < frames.size(); ++i) {
        const QRect& frame = frames[i];
        EXPECT_EQ(frame.top(), frames.first().top()) << qPrintable(captions[i]) << " " << qPrintable(Text(frame));
        EXPECT_NEAR(frame.center().x(), frames.first().center().x(), 1)
            << qPrintable(captions[i]) << " " << qPrintable(Text(frame)) << ", first " << qPrintable(Text(frames.first()));
        EXPECT_TRUE(drawing.contains(frame)) << qPrintable(captions[i]) << " " << qPrintable(Text(frame))
                                             << " on the drawing " << qPrintable(Text(drawing));
        for (const QWidget* command : {static_cast<const QWidget*>(main->menuBar()), static_cast<const QWidget*>(main->dTop),
                                       static_cast<const QWidget*>(main->navBar)})
            EXPECT_FALSE(frame.intersects(global(command))) << qPrintable(captions[i]) << " covers "
                                                           << qPrintable(command->objectName());
    }
    if (HasFailure())
        x11test::SaveScreen(QStringLiteral("ProgressPlace.png"));
}

} // namespace
