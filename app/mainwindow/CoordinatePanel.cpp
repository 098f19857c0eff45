// CoordinatePanel.cpp: the panel "Système de Coordonnées": the loaded
// exchanges' system selected, the source and destination systems chosen by
// the user, and the conversion of the whole drawing.
#include "app/mainwindow/MainForm.h"
#include "app/mainwindow/NavBar.h"

#include "app/cadview/FormG.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/common/RunState.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "edigeo/Reader.h"
#include "edigeo/RefSystems.h"
#include "edigeo/representation/Aspect.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace {

// The first item whose trimmed text holds the label; -1 when none does.
int FirstItemHolding(const QComboBox* list, const QString& label)
{
    // The label may be just a part of the item's text, and the first match wins. An empty label
    // would match the first item, so callers test for it before calling.
    for (int i = 0; i < list->count(); ++i)
        if (list->itemText(i).trimmed().contains(label))
            return i;
    return -1;
}

} // namespace

void TMainForm::ConnectCoordinatePanel()
{
    // Code selects items and then calls the handlers itself: only the
    // user's choices go through activated.
    connect(cbSysSource, &QComboBox::activated, this, [this] { cbSysSourceChange(); });
    connect(cbSysDest, &QComboBox::activated, this, [this] { cbSysDestChange(); });
    // The signal clicked is not sent by setChecked, so code that changes the tick must call
    // ckConvertClick itself, as Button17Click does.
    connect(ckConvert, &QCheckBox::clicked, this, [this] { ckConvertClick(); });
    connect(Button17, &QPushButton::clicked, this, [this] { Button17Click(); });
}

// Preselects the system of the loaded data in the given list. Without a reader or a system name
// nothing changes, not even the enabled state of the list.
void TMainForm::SelectLotSystem(QComboBox* list)
{
    const QString label = Reader ? Reader->DataSystemName() : QString();
    if (label.isEmpty())
        return;
    list->setEnabled(true);
    const int item = FirstItemHolding(list, label);
    // The conversion receives the label itself, not the item's text, which may hold more than the
    // label.
    if (item >= 0) {
        list->setCurrentIndex(item);
        V->Conversion.SetSourceSystem(label);
    }
    if (cbSysSource->currentIndex() < 0)
        cbSysSource->setCurrentIndex(0);
    // The destination is only preselected here and the conversion is not told. ckConvertClick and
    // Button17Click therefore read the list again before using it.
    cbSysDest->setCurrentIndex(0);
}

// Applies the choice first, then asks if it departs from the system of the data. Answer 1 keeps
// it; any other answer puts back both the list and the conversion.
void TMainForm::cbSysSourceChange()
{
    if (!Reader)
        return;
    const QString label = Reader->DataSystemName();
    V->Conversion.SetSourceSystem(cbSysSource->currentText());
    if (label.isEmpty() || V->Conversion.GetSourceSystem() == label)
        return;
    if (AskYesNo(QStringLiteral("ATTENTION vous changez le Système d'origine des données\n"
                                "Voulez vous quand même le modifier ?"))
        == 1)
        return;
    // Setting the index in code does not send activated, so the question is not asked twice. If no
    // item holds the label the list shows no choice, while the conversion still gets the label.
    cbSysSource->setCurrentIndex(FirstItemHolding(cbSysSource, label));
    V->Conversion.SetSourceSystem(label);
}

void TMainForm::cbSysDestChange()
{
    V->Conversion.SetDestSystem(cbSysDest->currentText());
    // The reader takes the system as the conversion holds it, read back after the change, so the
    // two agree.
    if (Reader)
        Reader->TargetSystem = V->Conversion.GetDestSystem();
}

// Switches the display of converted coordinates; the drawing itself is converted by Button17Click.
// Unticking leaves the destination system as it was.
void TMainForm::ckConvertClick()
{
    // The destination shown in the list is the one displayed, even when it
    // was preselected rather than chosen.
    if (ckConvert->isChecked() && cbSysDest->currentIndex() >= 0)
        V->Conversion.SetDestSystem(cbSysDest->currentText());
    V->Conversion.ShowConverted = ckConvert->isChecked() ? 1 : 0;
}

// Converts the drawing for good. All refusals and the final question come before the first change,
// so leaving early keeps the drawing as it was, though the conversion already holds the systems
// read from the lists.
void TMainForm::Button17Click()
{
    if (!V || !Reader || RefusedDuringRun())
        return;
    GeoConversion::CConversion& conversion = V->Conversion;
    // Either list may show a preselected item whose handler never ran, so both texts are passed
    // again. The checks below then judge what the conversion really holds.
    conversion.SetSourceSystem(cbSysSource->currentText());
    conversion.SetDestSystem(cbSysDest->currentText());
    if (Reader->TargetSystem == QLatin1String("LT 93") && conversion.GridFileWarningNeeded())
        ShowInfo(QStringLiteral("Fichier grille 'gr3df97a.txt' non trouvé\n"
                                "La précision de la transformation n'est pas assurée (>1m)\n"
                                "Vous pouvez télécharger ce fichier sur le site de l'IGN"));
    const QString source = conversion.GetSourceSystem();
    const QString destination = conversion.GetDestSystem();
    if (source.isEmpty()) {
        ShowInfo(QStringLiteral("Veuillez sélectionner le Système d'origine"));
        return;
    }
    if (destination.isEmpty()) {
        ShowInfo(QStringLiteral("Veuillez sélectionner le système Destination"));
        return;
    }
    if (source == destination) {
        ShowInfo(QStringLiteral("Les Systèmes Origine et Destination doivent être différents"));
        return;
    }
    if (AskYesNo(QStringLiteral("Vous êtes sur le point de changer le système de coordonnées\n") + source
                 + QStringLiteral(" ==> ") + destination + QStringLiteral("\nNOTA : Les trames seront supprimées")
                 + QStringLiteral("\n Vous êtes sûr de vouloir changer les coordonnées ?"))
        != 1)
        return;

    // Every entity once, whole or not at all; the hatches go. A run for the
    // other windows until the lists show the new system.
    const cRunUnderWay run(QStringLiteral("Conversion du plan"));
    PanelJauge->show();
    // A maximum of 0 would turn the bar into a busy indicator, hence at least 1. This count is a
    // first estimate, replaced by the one the progress callback receives.
    Jauge->setMaximum(std::max(1, int(lcPropGetInt(V->GetModelSpace(), LC_PROP_BLOCK_ENTITY_COUNT))));
    Jauge->setValue(0);
    Jauge->show();
    V->ConversionProgress = [this](int32_t index, int32_t count) {
        if (Jauge->maximum() != count)
            Jauge->setMaximum(std::max(1, int(count)));
        Jauge->setValue(index);
    };
    V->ConvertDrawing();
    // The callback captures this form and is meant for this run only, so it is removed as soon as
    // the conversion returns.
    V->ConversionProgress = nullptr;
    // The fills of the surfaces follow their converted rings.
    if (Aspect)
        Aspect->RebuildSurfaceFills();
    // Objects that could not be converted are counted and reported, and the steps below run all
    // the same.
    const std::size_t unconverted = V->LastConversion.Unconverted.size();
    if (unconverted != 0)
        ShowInfo(QStringLiteral("Conversion incomplète : ") + QString::number(unconverted)
                 + QStringLiteral(" objet(s) non converti(s)"));

    // The reader must take the new system before ShowDataSystem, which selects the source item
    // from the name the reader gives.
    Reader->TakeConvertedSystem(conversion);
    ShowDataSystem();
    Jauge->hide();
    PanelJauge->hide();
    ckConvert->setChecked(false);
    // Called by hand because setChecked sends no click. It sets ShowConverted to 0.
    ckConvertClick();
    navBar->SetActivePanel(0);
}

// Shows the reader's system as the source. When the name is empty or no item holds it, the current
// selection stays.
void TMainForm::ShowDataSystem()
{
    if (!Reader || !V)
        return;
    const QString name = Reader->DataSystemName();
    const int item = name.isEmpty() ? -1 : FirstItemHolding(cbSysSource, name);
    if (item >= 0)
        cbSysSource->setCurrentIndex(item);
}

// The menu opens 300 pixels above the pointer, whichever panel was clicked: a click at (500, 800)
// opens it at (500, 500).
void TMainForm::stBarPanelClick(int)
{
    if (G)
        G->PopupSysCoord(QCursor::pos() - QPoint(0, 300));
}
