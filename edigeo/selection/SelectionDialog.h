#pragma once
// SelectionDialog.h: TFOuvre, the dialog "Sélection des fichiers THF" in
// which the user picks the exchanges to read (.THF files, the .THF members
// of .BZ2 archives, or every exchange of the sub-folders of a folder), sets
// the reading options and saves them in section [Lire] of Edigeo.ini. On OK
// the ticked exchanges go into the reader's exchange list; the caller reads
// them. The batch window uses the dialog unshown, for ScanFolder alone.
#include "edigeo/selection/ExchangeSearch.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class cEDIGEO;

// The folder the file button's open dialog starts in; loaded from [Lire]
// "InitDir" each time the dialog is shown.
extern QString SelectionInitialDir;

class TFOuvre : public QDialog {
    Q_OBJECT
public:
    // Modal results beside 1 (OK) and 2 (Cancel): "Batch" ran the batch.
    static constexpr int kBatchResult = 10;
    // The item index carried by each line of clbFic.
    static constexpr int kItemRole = Qt::UserRole;

    // reader: whose options the dialog shows and whose exchange list OK
    // extends; it must outlive the dialog.
    explicit TFOuvre(cEDIGEO& reader, QWidget* owner = nullptr);
    ~TFOuvre() override;

    // The exchanges listed, one per line of clbFic and in the same order.
    std::vector<stExchangeItem> Entries;
    // Names left out by the last ScanFolder: their text form, which the
    // batch file list stores, would not name them again.
    int SkippedNames = 0;

    // For the batch window: appends the items of folder and of every
    // sub-folder of it to Entries (wait cursor, the count in the reader's progress window),
    // without lines; answers the number of lines of clbFic. Items whose
    // text form holds "|" or ">" in a name are left out and counted in
    // SkippedNames.
    int ScanFolder(const QString& folder);
    // The folder search of "Répertoire et sous rep.": Entries and one
    // ticked line per item; answers the number of lines.
    int ScanTree(const QString& folder);
    void UpdateCountLabel();
    // [Lire] into the reader and the controls.
    void LoadOptions();

    // ---- Handlers
    void Button1Click();  // "Ajouter des fichiers "
    void Button3Click();  // "Répertoire et sous rep."
    void clbFicClick();
    void clbFicClickCheck();
    void ckTousClick();
    void BitBtn1Click();  // OK
    void BitBtn2Click();  // Cancel
    void Button5Click();  // "Sauve param"
    void Button6Click();  // "Batch"
    void ckDepartClick();
    void aeDepartChange();
    void FormShow();
    void FormClose();

    QPushButton* Button1 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr; // hidden, "Extraire"
    QPlainTextEdit* Memo1 = nullptr;
    QListWidget* clbFic = nullptr;
    QLabel* LabNb = nullptr;
    QProgressBar* Jauge = nullptr;
    QCheckBox* ckTous = nullptr;
    QPushButton* Button2 = nullptr; // hidden, "Filtre"
    QPushButton* BitBtn2 = nullptr; // Cancel
    QPushButton* BitBtn1 = nullptr; // OK
    QCheckBox* ckDepart = nullptr;
    QCheckBox* ckForce = nullptr;
    QLineEdit* aeDepart = nullptr;
    QCheckBox* ckSouligne = nullptr;
    QPushButton* Button5 = nullptr;
    QCheckBox* ckConcat = nullptr;
    QCheckBox* ckCommune = nullptr;
    QCheckBox* ckDecompose = nullptr;
    QPushButton* Button6 = nullptr;
    QCheckBox* ckNoplan = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    // Every end of the dialog (OK, Cancel, Batch, the close button) goes
    // through here: FormClose, then the result.
    void done(int result) override;

private:
    // Appends an item to Entries and its ticked line to clbFic.
    void AddLine(const stExchangeItem& item, const QString& text);
    // The option box of each reader flag, in the order of kReadingOptions.
    std::vector<QCheckBox*> OptionBoxes() const;
    void ShowCount(int lines);

    cEDIGEO& Reader;
};
