// WindowTextsTest.cpp: the texts a user reads on the two windows, control
// by control (found by their object names), and the controls that start
// hidden or disabled.
#include "tests/edigeo/selection/SelectionFixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>

using namespace selectionfixture;

namespace {

// One row of the table below. The window and control names are plain ASCII, while the text may
// hold accents and is kept as UTF-8 bytes.
struct ControlText {
    const char* window; // "TFOuvre" or "TFFiltre"
    const char* control;
    const char* text;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ControlText. A failing row then reads as "TFFiltre.bSauve" rather than a dump of bytes.
void PrintTo(const ControlText& c, std::ostream* out)
{
    *out << c.window << "." << c.control;
}

// Each row is a test of its own, so SelectionTest gives it a new reader and an empty settings
// folder.
class WindowTexts : public SelectionTest, public ::testing::WithParamInterface<ControlText> {};

// Check boxes and push buttons both go through QAbstractButton. Any other kind of widget but a
// line edit gives a null string, which compares equal to an empty one: a row for such a widget
// fails only because its expected text is not empty.
QString TextOf(QWidget* control)
{
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    return QString();
}

} // namespace

TEST_P(WindowTexts, ControlShowsItsText)
{
    const ControlText& c = GetParam();
    std::unique_ptr<QDialog> window;
    // Every name other than "TFOuvre" builds the filter window, so a new window needs its own
    // branch here.
    if (qstrcmp(c.window, "TFOuvre") == 0)
        window = std::make_unique<TFOuvre>(*reader);
    else
        window = std::make_unique<TFFiltre>(*reader);
    auto* control = window->findChild<QWidget*>(QString::fromLatin1(c.control));
    ASSERT_TRUE(control);
    // The comparison is exact: the trailing blank of "Ajouter des fichiers " and the "&" of
    // "&Sauve " count. Read as Latin-1, the two bytes of "é" would become two characters.
    EXPECT_EQ(TextOf(control), QString::fromUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Controls, WindowTexts,
    ::testing::Values(ControlText{"TFOuvre", "Button1", "Ajouter des fichiers "},
                      ControlText{"TFOuvre", "Button3", "Répertoire et sous rep."},
                      ControlText{"TFOuvre", "Button4", "Extraire"},
                      ControlText{"TFOuvre", "ckTous", "Select/Deselect"},
                      ControlText{"TFOuvre", "Button2", "Filtre"},
                      ControlText{"TFOuvre", "ckDepart", "Ajoute Depart et INSEE (ref IDU)"},
                      ControlText{"TFOuvre", "ckForce", "Forcer les libelles de la nomenclature"},
                      ControlText{"TFOuvre", "ckSouligne", "Soulignement des blancs dans les noms de fichier"},
                      ControlText{"TFOuvre", "Button5", "Sauve param"},
                      ControlText{"TFOuvre", "ckConcat", "Concatenation des champs TEX, TEX1, ..."},
                      ControlText{"TFOuvre", "ckCommune", "Supprimer les doublons 'COMMUNE'"},
                      ControlText{"TFOuvre", "ckDecompose", "Décompose IDU en INSEE, Section,"},
                      ControlText{"TFOuvre", "Button6", "Batch"},
                      ControlText{"TFOuvre", "ckNoplan", "Génère champ NUMEO_PLAN pour les parcelles"},
                      ControlText{"TFFiltre", "OpenCSV", "Filtre Import.FIL"},
                      ControlText{"TFFiltre", "bSauve", "&Sauve "},
                      ControlText{"TFFiltre", "CheckBox1", "Tous/Aucun"},
                      ControlText{"TFFiltre", "CkEnvoi", "Charge les textes liés"},
                      ControlText{"TFFiltre", "BitBtn3", "Sans filtre"}),
    [](const ::testing::TestParamInfo<ControlText>& info) {
        // Test names must be unique and allow only letters, digits and underscores, hence
        // "TFOuvre_Button1" and not the dot used by PrintTo.
        return std::string(info.param.window) + "_" + info.param.control;
    });

TEST_F(SelectionTest, SelectionDialogAtStart)
{
    TFOuvre dialog(*reader);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Sélection des fichiers THF"));
    EXPECT_EQ(dialog.size(), QSize(452, 557));
    // The dialog is never shown here, so isVisible() would be false for every control; isHidden()
    // is true only for those hidden explicitly.
    EXPECT_TRUE(dialog.Button4->isHidden());
    EXPECT_TRUE(dialog.Button2->isHidden());
    EXPECT_TRUE(dialog.Jauge->isHidden());
    EXPECT_TRUE(dialog.ckTous->isChecked());
    EXPECT_FALSE(dialog.aeDepart->isEnabled());
    EXPECT_EQ(dialog.aeDepart->maxLength(), 3);
    EXPECT_TRUE(dialog.Memo1->isReadOnly());
    EXPECT_EQ(dialog.Memo1->toPlainText(), QStringLiteral("Répertoire racine :"));
    EXPECT_TRUE(dialog.Entries.empty());
}

TEST_F(SelectionTest, FilterWindowAtStart)
{
    TFFiltre window(*reader);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Filtrer l'import"));
    auto* pages = window.findChild<QTabWidget*>();
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->count(), 1);
    EXPECT_EQ(pages->tabText(0), QStringLiteral("Filtre des données"));
    // On a tristate box isChecked() is also true when partially checked, so the full state is
    // compared.
    EXPECT_EQ(window.CheckBox1->checkState(), Qt::Checked);
    EXPECT_TRUE(window.CheckBox1->isTristate());
    EXPECT_TRUE(window.CkEnvoi->isChecked());
    EXPECT_EQ(window.Table->headerItem()->text(TFFiltre::kLabelColumn), QStringLiteral("Code"));
    EXPECT_EQ(window.Table->headerItem()->text(TFFiltre::kDescriptionColumn), QStringLiteral("Libellé"));
    // The label is recognised by its text, trailing blank included, together with its buddy; one
    // match among the window's labels is enough.
    bool labelled = false;
    for (const QLabel* label : window.findChildren<QLabel*>())
        labelled = labelled || (label->text() == QStringLiteral("Nom de la Table ") && label->buddy() == window.OpenCSV);
    EXPECT_TRUE(labelled);
    // No default filter in the settings folder: the reader's filter stays.
    EXPECT_TRUE(reader->Filter.isEmpty());
}
