// BatchWindow.cpp: the batch window's file list and the report of a batch
// entry.
#include "batch/BatchWindow.h"

#include "edigeo/Reader.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFRecord::TFRecord(cEDIGEO& reader, QWidget* owner) : QDialog(owner), Reader(reader)
{
    setWindowTitle(QStringLiteral("Traitement par lot"));
    auto* layout = new QVBoxLayout(this);
    RadioGroup1 = new QGroupBox(QStringLiteral("Mode de calcul"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto* modes = new QVBoxLayout(RadioGroup1);
    rbNormal = new QRadioButton(QStringLiteral("Mode Standard avec dessin"), RadioGroup1);
    rbNormal->setObjectName(QStringLiteral("rbNormal"));
    rbReduit = new QRadioButton(QStringLiteral("Mode Réduit (arcs dessinés)"), RadioGroup1);
    rbReduit->setObjectName(QStringLiteral("rbReduit"));
    rbExpress = new QRadioButton(QStringLiteral("Mode Express (pas de dessin)"), RadioGroup1);
    rbExpress->setObjectName(QStringLiteral("rbExpress"));
    for (QRadioButton* radio : {rbNormal, rbReduit, rbExpress})
        modes->addWidget(radio);
    rbNormal->setChecked(true);
    RadioGroup1->hide();
    layout->addWidget(RadioGroup1);
    Label1 = new QLabel(this);
    lbFic = new QListWidget(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    bSupprime = new QPushButton(QStringLiteral("Supprimer Tout"), this);
    layout->addWidget(Label1);
    layout->addWidget(lbFic);
    layout->addWidget(Memo1);
    layout->addWidget(bSupprime);
    connect(lbFic, &QListWidget::itemClicked, this, [this] { lbFicClick(); });
    connect(bSupprime, &QPushButton::clicked, this, [this] {
        lbFic->clear();
        UpdateFileCount();
    });
    UpdateFileCount();
}

TFRecord::~TFRecord()
{
    EndReport();
}

void TFRecord::AddFile(const QString& path)
{
    lbFic->addItem(path);
    UpdateFileCount();
}

void TFRecord::AddReportLine(const QString& text)
{
    if (ReportStream)
        ReportStream->write(platform::ToAnsi(text) + '\n');
}

bool TFRecord::StartReport(const QString& path)
{
    EndReport();
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    ReportStream = std::move(file);
    return true;
}

void TFRecord::EndReport()
{
    if (ReportStream)
        ReportStream->close();
    ReportStream.reset();
}

bool TFRecord::ReportOpen() const
{
    return ReportStream != nullptr;
}

int TFRecord::IsNewFile(const QString& path) const
{
    for (int i = 0; i < lbFic->count(); ++i)
        if (lbFic->item(i)->text() == path)
            return 0;
    return 1;
}

void TFRecord::UpdateFileCount()
{
    const int count = lbFic->count();
    Label1->setText(count > 0 ? QString::number(count) + QStringLiteral(" Fichier(s) Sélectionnés")
                              : QStringLiteral("Aucun Fichier sélectionné"));
    bSupprime->setEnabled(count > 0);
}

void TFRecord::lbFicClick()
{
    const QListWidgetItem* item = lbFic->currentItem();
    if (!item)
        return;
    Memo1->clear();
    // Before the first reading the reader has no header to describe with.
    if (!Reader.CurrentHeader)
        return;
    QStringList lines;
    Reader.CurrentHeader->Describe(item->text(), lines);
    Memo1->setPlainText(lines.join(u'\n'));
}

void InstallBatchWindow()
{
    MakeBatchWindow = [](cEDIGEO& reader) -> std::unique_ptr<cBatchWindowService> {
        return std::make_unique<TFRecord>(reader);
    };
}
