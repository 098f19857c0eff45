#pragma once
// PreviewDialog.h: cPreviewDialog, "Pré visualisation", the print preview of
// the representation window: 600 x 600 pixels, centred on its owner, a
// preview of the pages that a painter function draws, and the buttons
// "Précédent", "Suivant" (the page before and after), "Imprimer" (prints
// on the preview's printer, then closes) and "Fermer".
#include <QDialog>
#include <QPrinter>

#include <functional>

class QPrintPreviewWidget;
class QPushButton;

class cPreviewDialog : public QDialog {
    Q_OBJECT
public:
    // paint draws every page on the printer it is given (QPrinter::newPage
    // between pages); it is called for the preview and for the printing.
    cPreviewDialog(std::function<void(QPrinter*)> paint, QWidget* owner);

    // The printer the pages are laid out for and printed on; a caller may
    // set its output (a PDF file) before "Imprimer".
    QPrinter& Printer() { return printer_; }
    QPrintPreviewWidget* Preview() const { return preview_; }
    int PageCount() const;
    int CurrentPage() const;

    // "Imprimer": prints the pages and closes; without a usable printer the
    // error box "Aucune imprimante n'est disponible : rien n'a été imprimé."
    // and the preview stays.
    void PrintClick();

private:
    QPrinter printer_;
    QPrintPreviewWidget* preview_ = nullptr;
    QPushButton* previous_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* close_ = nullptr;
};
