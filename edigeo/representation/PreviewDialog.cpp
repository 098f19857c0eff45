// PreviewDialog.cpp: the print preview dialog and its four buttons.
#include "edigeo/representation/PreviewDialog.h"

#include "drawing/common/Utilities.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// Shows the pages of a painter function and prints them through the same printer object. Whenever
// the preview widget needs pages it emits paintRequested, which runs the function; this serves
// both the display and PrintClick. The first run happens inside this constructor, so whatever the
// function uses must be ready beforehand.
cPreviewDialog::cPreviewDialog(std::function<void(QPrinter*)> paint, QWidget* owner)
    : QDialog(owner), printer_(QPrinter::HighResolution)
{
    setObjectName(QStringLiteral("PreviewDialog"));
    setWindowTitle(QStringLiteral("Pré visualisation"));
    resize(600, 600);
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    const auto button = [&](const QString& text, const QString& name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        // Push buttons in a dialog are auto-default unless told otherwise; without this, Enter
        // could trigger one of them, such as the printing.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    previous_ = button(QStringLiteral("Précédent"), QStringLiteral("bPrecedent"));
    next_ = button(QStringLiteral("Suivant"), QStringLiteral("bSuivant"));
    print_ = button(QStringLiteral("Imprimer"), QStringLiteral("bImprimer"));
    close_ = button(QStringLiteral("Fermer"), QStringLiteral("bFermer"));
    buttons->addStretch(1);
    layout->addLayout(buttons);
    preview_ = new QPrintPreviewWidget(&printer_, this);
    preview_->setObjectName(QStringLiteral("Preview"));
    layout->addWidget(preview_, 1);
    // The function is captured by copy because the connection outlives the constructor's argument.
    connect(preview_, &QPrintPreviewWidget::paintRequested, this, [paint](QPrinter* printer) { paint(printer); });
    // Pages count from 1, so stepping back from page 1 stays there; likewise "Suivant" on page 3
    // of 3 gives min(3, 4) = 3.
    connect(previous_, &QPushButton::clicked, this,
            [this] { preview_->setCurrentPage(std::max(1, preview_->currentPage() - 1)); });
    connect(next_, &QPushButton::clicked, this,
            [this] { preview_->setCurrentPage(std::min(preview_->pageCount(), preview_->currentPage() + 1)); });
    connect(print_, &QPushButton::clicked, this, &cPreviewDialog::PrintClick);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    // Must follow the paintRequested connection, or this first layout would find nobody to draw
    // the pages.
    preview_->updatePreview();

    // Centred on the owner, or on the screen without one.
    const QRect area = owner ? QRect(owner->mapToGlobal(QPoint(0, 0)), owner->size())
                             : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                                 : QRect(0, 0, 600, 600));
    // For an owner at (100, 100) of 800 x 600, the centre is (499, 399), and a 600 x 600 dialog
    // goes to (199, 99).
    move(area.center() - QPoint(width() / 2, height() / 2));
}

int cPreviewDialog::PageCount() const
{
    return preview_->pageCount();
}

int cPreviewDialog::CurrentPage() const
{
    return preview_->currentPage();
}

void cPreviewDialog::PrintClick()
{
    // Validity matters for native output alone: with a PDF file set on the printer, printing goes
    // ahead even where no printer is installed.
    if (printer_.outputFormat() == QPrinter::NativeFormat && !printer_.isValid()) {
        ShowError(QStringLiteral("Aucune imprimante n'est disponible : rien n'a été imprimé."));
        return;
    }
    preview_->print();
    accept();
}
