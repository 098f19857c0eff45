// BatchWindowTest.cpp: the batch window the reader makes: its file list and
// the report lines, which it writes only while a report is open.
#include "batch/BatchWindow.h"
#include "tests/edigeo/ExchangeFixture.h"

#include <QLabel>
#include <QListWidget>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace exchangefixture;

// The reader makes its window through the installed maker, and has none
// without one.
TEST(BatchWindow, TheReaderMakesItsWindow)
{
    {
        cEDIGEO reader;
        EXPECT_EQ(reader.BatchWindow, nullptr);
    }
    InstallBatchWindow();
    cEDIGEO reader;
    MakeBatchWindow = nullptr;
    auto* window = dynamic_cast<TFRecord*>(reader.BatchWindow.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parent(), nullptr);
    EXPECT_EQ(window->Label1->text(), QStringLiteral("Aucun Fichier sélectionné"));
    EXPECT_FALSE(window->bSupprime->isEnabled());
    window->AddFile(QStringLiteral("/d/E000AB01.THF"));
    window->AddFile(QStringLiteral("/d/a.tar.bz2|-->E000AB01.THF"));
    EXPECT_EQ(window->lbFic->count(), 2);
    EXPECT_EQ(window->Label1->text(), QStringLiteral("2 Fichier(s) Sélectionnés"));
    EXPECT_TRUE(window->bSupprime->isEnabled());
    EXPECT_EQ(window->IsNewFile(QStringLiteral("/d/E000AB01.THF")), 0);
    EXPECT_EQ(window->IsNewFile(QStringLiteral("/d/e000ab01.THF")), 1);
}

// Report lines go to the open report only: the text and one LF, in
// Windows-1252; before and after, nothing is written and nothing fails.
TEST(BatchWindow, ReportLinesOnlyDuringARun)
{
    cEDIGEO reader;
    TFRecord window(reader);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Rapport-modele.TXT"));
    window.AddReportLine(QStringLiteral("avant"));
    EXPECT_FALSE(window.ReportOpen());
    ASSERT_TRUE(window.StartReport(path));
    window.AddReportLine(QStringLiteral("Création de : a.MIF"));
    window.AddReportLine(QStringLiteral("fin"));
    window.EndReport();
    window.AddReportLine(QStringLiteral("après"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("Cr\xe9" "ation de : a.MIF\nfin\n"));
    EXPECT_FALSE(window.StartReport(dir.filePath(QStringLiteral("no/such/r.TXT"))));
    EXPECT_FALSE(window.ReportOpen());
}

// The hidden "Mode de calcul" group: standard mode ticked, one mode at a time.
TEST(BatchWindow, HiddenReadingModeGroup)
{
    cEDIGEO reader;
    TFRecord window(reader);
    window.show();
    EXPECT_EQ(window.RadioGroup1->title(), QStringLiteral("Mode de calcul"));
    EXPECT_FALSE(window.RadioGroup1->isVisible());
    EXPECT_EQ(window.rbNormal->text(), QStringLiteral("Mode Standard avec dessin"));
    EXPECT_EQ(window.rbReduit->text(), QStringLiteral("Mode Réduit (arcs dessinés)"));
    EXPECT_EQ(window.rbExpress->text(), QStringLiteral("Mode Express (pas de dessin)"));
    EXPECT_TRUE(window.rbNormal->isChecked());
    window.rbExpress->setChecked(true);
    EXPECT_FALSE(window.rbNormal->isChecked());
    window.rbNormal->setChecked(true);
    EXPECT_FALSE(window.rbExpress->isChecked());
}
