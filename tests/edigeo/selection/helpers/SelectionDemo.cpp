// SelectionDemo.cpp: pictures of the exchange-selection dialog and of the
// import filter window as a person sees them (a reviewer's aid, not a
// test): the dialog after a folder search of the exchanges folder, with two
// lines unticked and the INSEE option on; the filter window over the model
// of the first loose exchange found, the parcels' group open and the buildings unticked.
// Settings go to a temporary folder; nothing of the user's is touched.
//
//   velquen_selection_demo <program folder> <exchanges folder> <picture folder>
//
// It writes TFOuvre.png and TFFiltre.png into the picture folder.
#include "drawing/common/Utilities.h"
#include "edigeo/Reader.h"
#include "edigeo/selection/FilterWindow.h"
#include "edigeo/selection/SelectionDialog.h"
#include "platform/ProgramDir.h"

#include "tests/PictureTool.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdio>
#include <cstdlib>

namespace {

bool Save(QWidget& window, const QDir& folder, const QString& name)
{
    return picturetool::SaveWidget(&window, folder.path(), name);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <program folder> <exchanges folder> <picture folder>\n", argv[0]);
        return 2;
    }
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const QString program = QString::fromLocal8Bit(argv[1]);
    const QString exchanges = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    const QDir pictures(QString::fromLocal8Bit(argv[3]));
    platform::SetProgramDirOverride(program);
    QTemporaryDir settings, temp;
    SettingsFolder = settings.path();
    TempFolder = temp.path();

    cEDIGEO reader;
    reader.ReadNomenclature(program);
    bool saved = true;
    QString firstHeader;
    {
        TFOuvre dialog(reader);
        dialog.show();
        dialog.ScanTree(exchanges);
        for (int i : {1, 4})
            if (i < dialog.clbFic->count())
                dialog.clbFic->item(i)->setCheckState(Qt::Unchecked);
        dialog.ckDepart->setChecked(true);
        dialog.aeDepart->setText(QStringLiteral("25"));
        dialog.ckForce->setChecked(true);
        dialog.clbFic->setCurrentRow(0);
        for (const stExchangeItem& item : dialog.Entries)
            if (item.archive.isEmpty() && firstHeader.isEmpty())
                firstHeader = item.path;
        saved = Save(dialog, pictures, QStringLiteral("TFOuvre.png")) && saved;
        dialog.hide();
    }

    // The model's classes named from the nomenclature.
    reader.OptForceNames = 1;
    if (!firstHeader.isEmpty()) {
        reader.ExchangePaths.append(firstHeader);
        reader.ExchangeArchives.append(QString());
        reader.ExchangeStates.append(u'0');
    }
    reader.Filter = {QStringLiteral("1"), QStringLiteral("E_2_1_0|0"), QStringLiteral("H_11_5_0|0")};
    {
        TFFiltre window(reader);
        window.show();
        for (int i = 0; i < window.Table->topLevelItemCount(); ++i) {
            QTreeWidgetItem* group = window.Table->topLevelItem(i);
            if (group->text(TFFiltre::kLabelColumn).startsWith(u'H'))
                group->setExpanded(true);
        }
        saved = Save(window, pictures, QStringLiteral("TFFiltre.png")) && saved;
        window.hide();
    }
    return saved ? 0 : 1;
}
