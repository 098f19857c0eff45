#pragma once
// RunDetails.h: TRunDetails, the window that shows the detail lines of an
// export run once it is over ("PARCELLE.MIF / MID", "Parcelle.SHP /DBF
// /SHX"): the run's progress window goes with its final box, and the lines
// stay in a window of their own, with their caption and a "Fermer" button,
// until the user closes it. It stands at the right edge of the main window,
// off the centre of the drawing the user looks at.
#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;

class TRunDetails : public QDialog {
    Q_OBJECT
public:
    // owner: the window it goes with (the main window when there is one).
    explicit TRunDetails(QWidget* owner);

    // Shows the lines with the caption in the details window of owner (made
    // on first use, shown again and raised afterwards); a null owner gives a
    // window of its own, freed when closed. Answers the window.
    static TRunDetails* ShowLines(QWidget* owner, const QString& caption, const QStringList& lines);

    // The place of a window of that size: at the right edge of the main
    // window (of the screen without one), below its menus and toolbars,
    // never over the centre of its drawing area when there is room beside.
    static QPoint PlaceBeside(const QSize& frameSize, const QWidget* mainWindow, const QRect& screen);

    QPlainTextEdit* Memo = nullptr;
    QPushButton* bFermer = nullptr; // "Fermer"
};
