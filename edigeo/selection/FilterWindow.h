#pragma once
// FilterWindow.h: TFFiltre, the window "Filtrer l'import": it lists the
// object classes of the chosen exchanges, one row per class label grouped
// on the text before the label's first "_", lets the user tick the labels
// to read and saves the choice as a .FIL import filter (FilterFile.h). The
// main window shows it modally for one use.
#include <QDialog>

#include <set>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class cDefinition;
class cEDIGEO;

class TFFiltre : public QDialog {
    Q_OBJECT
public:
    // The columns of Table. Group rows show their first member's label and
    // description and are ticked when every member is. After a save the
    // table is ungrouped until it is filled again: every row is a label,
    // column kExpandColumn then shows its group key.
    enum Column { kExpandColumn = 0, kCheckColumn = 1, kLabelColumn = 2, kDescriptionColumn = 3 };

    // reader: whose classes the window lists and whose filter it changes; it
    // must outlive the window. Loads the default filter of the settings
    // folder when there is one.
    explicit TFFiltre(cEDIGEO& reader, QWidget* owner = nullptr);
    // Deletes the classes the window's model reading added, when closing
    // did not already.
    ~TFFiltre() override;

    // When the file exists: the reader's Filter := its lines, and
    // "Charge les textes liés" follows line 1; nothing otherwise.
    void LoadFilter(const QString& path);
    // Filter := line 1 and one line per row of the table, written to path.
    void SaveFilter(const QString& path);
    // The classes of the model of every chosen exchange in a folder, then
    // the table.
    void ReadSelectedModels();
    void FillFilterTable();

    // Whether the table is grouped (after FillFilterTable) or ungrouped
    // (after a save).
    bool Grouped() const { return IsGrouped; }
    // The label rows of the table in row order, group rows left out.
    QList<QTreeWidgetItem*> LabelRows() const;

    // ---- Handlers
    void FormShow();
    void TableCheckBoxClick(QTreeWidgetItem* row);
    // Only the label column takes typed text.
    static bool TableCanEditCell(int column) { return column == kLabelColumn; }
    void TableClickCell(QTreeWidgetItem* row, int column);
    void TableExpandNode(QTreeWidgetItem* group);
    void CheckBox1Click();
    void Edit1Change();
    void bSauveClick();
    void BitBtn2Click(); // OK
    void BitBtn3Click(); // "Sans filtre"
    void OpenCSVChange();
    void OpenCSVClickBtn();
    void FormCloseQuery();

    QLineEdit* OpenCSV = nullptr;
    QPushButton* bSauve = nullptr;
    QTreeWidget* Table = nullptr;
    QCheckBox* CheckBox1 = nullptr; // "Tous/Aucun"
    QCheckBox* CkEnvoi = nullptr;   // "Charge les textes liés"
    QLineEdit* Edit1 = nullptr;
    QPushButton* BitBtn2 = nullptr; // OK
    QPushButton* BitBtn3 = nullptr; // "Sans filtre"

protected:
    void showEvent(QShowEvent* event) override;
    // Every end of the window goes through here: FormCloseQuery, then the
    // result.
    void done(int result) override;

private:
    // Sets the check box of a row without running TableCheckBoxClick.
    void SetTicked(QTreeWidgetItem* row, bool ticked);
    static bool Ticked(const QTreeWidgetItem* row);
    // A group row ticked exactly when every member is.
    void UpdateGroupTick(QTreeWidgetItem* group);
    // Group rows go; their members become rows of their own.
    void Ungroup();
    // The rows a user sees, top to bottom.
    QList<QTreeWidgetItem*> VisibleRows() const;
    // The text of the file-name edit, set by the program: the change
    // handler runs.
    void SetOpenCSVText(const QString& text);
    // Filter changed: every class takes its new import flag.
    void FilterChanged();

    cEDIGEO& Reader;
    // The classes there were when the window opened: closing keeps them.
    std::set<const cDefinition*> ClassesBefore;
    bool IsGrouped = false;
    bool Closed = false;
    // Re-entry guards: the program's own changes of the table and of the
    // file-name edit.
    bool FillingTable = false;
    bool InOpenCSVChange = false;
};
