// FormGCoordinates.cpp: the coordinate-system menu asSysCoord of the CAD view
// window: the source and displayed systems of the active document's
// conversion, the display of converted cursor coordinates and the conversion
// of the selected entities ("Transforme le plan").
#include "app/cadview/FormG.h"
#include "app/cadview/StickyMenu.h"
#include "app/mainwindow/MainForm.h"

#include "drawing/common/RunState.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "edigeo/Reader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// What a conversion of a part of the drawing tells: the objects converted
// are in the destination system, the drawing stays in its own.
QString PartConvertedNote(int32_t converted, const QString& source, const QString& destination)
{
    const QString drawing = MainForm && MainForm->Reader ? MainForm->Reader->DataSystemName() : QString();
    return QString::number(converted) + QStringLiteral(" objet(s) converti(s) de ") + source + QStringLiteral(" vers ")
           + destination + QStringLiteral(" : ils ne sont plus dans le système du dessin")
           + (drawing.isEmpty() ? QString() : QStringLiteral(" (") + drawing + u')')
           + QStringLiteral(", qui reste celui de ses autres objets");
}

} // namespace

void TFormG::BuildSysCoordMenu()
{
    asSysCoord = new cStickyMenu(this);
    asSysCoord->setObjectName(QStringLiteral("asSysCoord"));
    bAnnuler = new QPushButton(QStringLiteral("Annuler"), asSysCoord);
    bAnnuler->setObjectName(QStringLiteral("bAnnuler"));
    panSysCoord = new QWidget(asSysCoord);
    panSysCoord->setObjectName(QStringLiteral("panSysCoord"));
    auto* form = new QFormLayout(panSysCoord);
    form->setContentsMargins(0, 0, 0, 0);
    cbSysSource = new QComboBox(panSysCoord);
    cbSysSource->setObjectName(QStringLiteral("cbSysSource"));
    cbSysDest = new QComboBox(panSysCoord);
    cbSysDest->setObjectName(QStringLiteral("cbSysDest"));
    for (QComboBox* combo : {cbSysSource, cbSysDest}) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(24);
    }
    form->addRow(QStringLiteral("Systeme origine"), cbSysSource);
    form->addRow(QStringLiteral("Sys Coord Affiché"), cbSysDest);
    bTransforme = new QPushButton(QStringLiteral("Transforme le plan"), asSysCoord);
    bTransforme->setObjectName(QStringLiteral("bTransforme"));
    bAffichage = new QPushButton(QStringLiteral("Affichage des coordonnées"), asSysCoord);
    bAffichage->setObjectName(QStringLiteral("bAffichage"));

    asSysCoord->AddClosingItem(bAnnuler);
    asSysCoord->AddItem(panSysCoord);
    asSysCoord->AddClosingItem(bTransforme);
    asSysCoord->AddClosingItem(bAffichage);

    connect(asSysCoord, &cStickyMenu::aboutToShow, this, &TFormG::asSysCoordMenuShow);
    connect(cbSysSource, &QComboBox::activated, this, &TFormG::cbSysSourceChange);
    connect(cbSysDest, &QComboBox::activated, this, &TFormG::cbSysDestChange);
    connect(bAnnuler, &QPushButton::clicked, this, &TFormG::AnnulerClick);
    connect(bTransforme, &QPushButton::clicked, this, &TFormG::TransformePlanClick);
    connect(bAffichage, &QPushButton::clicked, this, &TFormG::AffichageCoordClick);
}

void TFormG::PopupSysCoord(const QPoint& at)
{
    asSysCoord->Popup(at);
}

void TFormG::asSysCoordMenuShow()
{
    if (!V)
        return;
    GeoConversion::CConversion& conversion = V->Conversion;
    const int count = FillSystemCombo(cbSysSource, conversion);
    FillSystemCombo(cbSysDest, conversion);
    cbSysSource->setCurrentIndex(cbSysSource->findData(conversion.SourceIndex));
    cbSysDest->setCurrentIndex(cbSysDest->findData(conversion.DestIndex));
    cbSysSourceChange();
    // Nothing but "WGS84": no system of the library.
    if (count == 0)
        AnnulerClick();
}

void TFormG::cbSysSourceChange()
{
    if (!V || cbSysSource->currentIndex() < 0)
        return;
    V->Conversion.SourceIndex = cbSysSource->currentData().toInt();
    V->Conversion.SourceName = V->Conversion.GetSourceSystem();
}

void TFormG::cbSysDestChange()
{
    if (!V || cbSysDest->currentIndex() < 0)
        return;
    V->Conversion.DestIndex = cbSysDest->currentData().toInt();
    V->Conversion.DestName = V->Conversion.GetDestSystem();
}

void TFormG::AnnulerClick()
{
    ShowConvertedCoordinates(false);
}

void TFormG::AffichageCoordClick()
{
    ShowConvertedCoordinates(true);
}

void TFormG::ShowConvertedCoordinates(bool on)
{
    if (!V)
        return;
    V->Conversion.ShowConverted = on ? 1 : 0;
    // The main window's box says what the status bar shows.
    if (TMainForm* main = MainForm; main && main->ckConvert)
        main->ckConvert->setChecked(on);
}

void TFormG::TransformePlanClick()
{
    if (!V || RefusedDuringRun())
        return;
    V->Conversion.ShowConverted = 1;
    const QString source = V->Conversion.GetSourceSystem();
    const QString destination = V->Conversion.GetDestSystem();
    V->ConvertSelection();
    // The drawing is labelled in the destination system only when all of it
    // was converted: the objects of a part converted are no longer in its
    // system, which the others keep.
    const stConversionReport& done = V->LastConversion;
    if (TMainForm* main = MainForm; main && main->Reader && done.EveryEntity) {
        main->Reader->TakeConvertedSystem(V->Conversion);
        main->ShowDataSystem();
    }
    ShowConvertedCoordinates(false);
    QStringList notes;
    if (!done.Unconverted.empty())
        notes << QStringLiteral("Conversion incomplète : %1 objet(s) non converti(s)").arg(done.Unconverted.size());
    if (!done.EveryEntity && done.Converted > 0)
        notes << PartConvertedNote(done.Converted, source, destination);
    if (!notes.isEmpty())
        ShowInfo(notes.join(u'\n'));
}
