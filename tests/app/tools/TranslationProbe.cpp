// TranslationProbe.cpp: the program's application object, run offscreen in
// whatever locale the environment gives, prints the texts of Qt's standard
// widgets as a user would read them, one "name=text" line each: the open
// dialog's labels and buttons, the folder dialog's, and a button box's
// standard buttons. The start-up tests run it under several locales; it is
// not a test itself.
#include "app/startup/VelquenApplication.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

#include <cstdio>

namespace {

void Print(const char* name, const QString& text)
{
    std::printf("%s=%s\n", name, qUtf8Printable(text));
}

QString LabelText(const QFileDialog& dialog, const char* name)
{
    const QLabel* label = dialog.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<none>");
}

QString ButtonText(const QDialogButtonBox* box, QDialogButtonBox::StandardButton which)
{
    const QAbstractButton* button = box ? box->button(which) : nullptr;
    return button ? button->text() : QStringLiteral("<none>");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    cVelquenApplication app(argc, argv);

    QFileDialog open(nullptr, QStringLiteral("Ouvrir"));
    open.setOption(QFileDialog::DontUseNativeDialog);
    open.setFileMode(QFileDialog::ExistingFile);
    Print("open.lookIn", LabelText(open, "lookInLabel"));
    Print("open.fileName", LabelText(open, "fileNameLabel"));
    Print("open.fileType", LabelText(open, "fileTypeLabel"));
    const auto* openButtons = open.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    Print("open.accept", ButtonText(openButtons, QDialogButtonBox::Open));
    Print("open.cancel", ButtonText(openButtons, QDialogButtonBox::Cancel));

    QFileDialog folder(nullptr, QStringLiteral("Répertoire"));
    folder.setOption(QFileDialog::DontUseNativeDialog);
    folder.setFileMode(QFileDialog::Directory);
    folder.setOption(QFileDialog::ShowDirsOnly);
    Print("folder.fileName", LabelText(folder, "fileNameLabel"));
    const auto* folderButtons = folder.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    Print("folder.accept", ButtonText(folderButtons, QDialogButtonBox::Open));

    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                         QDialogButtonBox::No | QDialogButtonBox::Close);
    Print("box.cancel", ButtonText(&box, QDialogButtonBox::Cancel));
    Print("box.yes", ButtonText(&box, QDialogButtonBox::Yes));
    Print("box.no", ButtonText(&box, QDialogButtonBox::No));
    Print("box.close", ButtonText(&box, QDialogButtonBox::Close));
    return 0;
}
