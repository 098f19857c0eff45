#pragma once
// BatchWindow.h: TFRecord, the batch window: the file list of the model
// being edited or run (lbFic), which the reader also fills with every
// exchange it reads, and the report of the batch entry being run.
#include "edigeo/BatchWindowService.h"

#include <QDialog>

#include <memory>

class QFile;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QGroupBox;
class QPushButton;
class QRadioButton;

class TFRecord : public QDialog, public cBatchWindowService {
    Q_OBJECT
public:
    // reader: the reader that owns the window (it describes the listed
    // exchanges); it must outlive the window.
    explicit TFRecord(cEDIGEO& reader, QWidget* owner = nullptr);
    ~TFRecord() override;

    // ---- cBatchWindowService
    void AddFile(const QString& path) override;
    // While a report is open (StartReport .. EndReport): the text and one
    // LF, in Windows-1252. Otherwise nothing.
    void AddReportLine(const QString& text) override;

    // The report file of a batch entry: created empty (an existing file is
    // replaced); false when it cannot be created. One at a time: starting a
    // report ends the one open.
    bool StartReport(const QString& path);
    void EndReport();
    bool ReportOpen() const;

    // 1 when no entry of lbFic equals path exactly, else 0.
    int IsNewFile(const QString& path) const;
    // Label1 shows the count of entries ("3 Fichier(s) Sélectionnés") or
    // "Aucun Fichier sélectionné"; bSupprime follows.
    void UpdateFileCount();

    // "Mode de calcul": the reading modes 1, 2 and 3; hidden, so the mode
    // comes from the models; rbNormal is ticked at first, and again by the
    // main window before each interactive reading.
    QGroupBox* RadioGroup1 = nullptr;
    QRadioButton* rbNormal = nullptr;
    QRadioButton* rbReduit = nullptr;
    QRadioButton* rbExpress = nullptr;

    QListWidget* lbFic = nullptr;
    QLabel* Label1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* bSupprime = nullptr;

private:
    // The description of the selected entry in Memo1.
    void lbFicClick();

    cEDIGEO& Reader;
    std::unique_ptr<QFile> ReportStream;
};

// Installs the maker through which every reader made afterwards creates its
// batch window (call before the reader is made).
void InstallBatchWindow();
