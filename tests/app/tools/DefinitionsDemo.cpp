// DefinitionsDemo.cpp: pictures of the definitions editor for review, made
// offscreen (or on the screen the platform gives): the editor with the
// shipped definitions and the listing of geotools-EDAB01 read into the
// document, and its input dialog open on a definition. Not a test.
//
//   velquen_definitions_demo <output folder>
//
// It writes definitions-editor.png and definitions-input.png.
#include "tests/app/tools/AppDemo.h"

#include "app/definitions/Proto.h"
#include "app/mainwindow/MainForm.h"
#include "drawing/document/Document.h"
#include "edigeo/Reader.h"

#include <QDialog>
#include <QTimer>
#include <QTreeWidget>

int main(int argc, char** argv)
{
    cAppDemo demo(argc, argv);
    if (!demo.Ready())
        return 2;
    int status = 0;
    TMainForm main;
    cAppDemo::ShowMain(main, 1100, 700);
    cAppDemo::ReadEdab01(main);
    cAppDemo::Settle();
    V->Activate();
    auto* editor = dynamic_cast<TFProto*>(FProto);
    if (!editor) {
        std::fprintf(stderr, "no definitions editor\n");
        return 1;
    }
    editor->show();
    editor->move(0, 0);
    cAppDemo::Settle();
    editor->FillGrid();
    editor->TV->setCurrentItem(editor->TV->topLevelItem(0)->child(1));
    cAppDemo::Settle();
    status |= demo.Save(editor->grab(), QStringLiteral("definitions-editor.png")) ? 0 : 1;

    // The input dialog, grabbed while it is open, then cancelled.
    editor->TV->setCurrentItem(editor->TV->topLevelItem(1)->child(1));
    QTimer::singleShot(200, [&status, &demo] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            cAppDemo::Settle();
            status |= demo.Save(dialog->grab(), QStringLiteral("definitions-input.png")) ? 0 : 1;
            dialog->reject();
        }
    });
    editor->ProtoModif->trigger();
    cAppDemo::Settle();
    editor->hide();
    return status;
}
