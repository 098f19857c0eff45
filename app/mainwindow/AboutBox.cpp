// AboutBox.cpp: the About box.
#include "app/mainwindow/AboutBox.h"

#include "app/startup/Startup.h"
#include "app/startup/UserFolders.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

// The rights notice and the addresses are settings of the project
// (VELQUEN_ABOUT_* in app/CMakeLists.txt).
#ifndef VELQUEN_ABOUT_RIGHTS
#define VELQUEN_ABOUT_RIGHTS ""
#endif
#ifndef VELQUEN_ABOUT_WEB
// Fallback that lets the file compile when the build does not define the setting. A value given by
// the project wins because of the test above.
#define VELQUEN_ABOUT_WEB ""
#endif
#ifndef VELQUEN_ABOUT_EMAIL
#define VELQUEN_ABOUT_EMAIL ""
#endif

// Builds the whole box and places it. The widgets are children of the dialog, which deletes them,
// and the fixed-size hint asks Windows for a border that cannot be dragged.
TAboutBox1::TAboutBox1(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("AboutBox1"));
    setWindowTitle(QStringLiteral("A propos"));
    auto* layout = new QVBoxLayout(this);
    ProgramIcon = new QLabel(this);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    ProductName = new QLabel(kProductName, this);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    Version = new QLabel(QStringLiteral("Version  ") + VersionText, this);
    Version->setObjectName(QStringLiteral("Version"));
    // The setting is a narrow string literal, so it is decoded explicitly as UTF-8 to keep
    // accented letters intact.
    Copyright = new QLabel(QString::fromUtf8(VELQUEN_ABOUT_RIGHTS), this);
    Copyright->setObjectName(QStringLiteral("Copyright"));
    // A long notice breaks into lines instead of widening the box. It is also added below without
    // an alignment, so it takes the full width.
    Copyright->setWordWrap(true);
    auto* links = new QFormLayout;
    eWeb = new QLineEdit(QString::fromUtf8(VELQUEN_ABOUT_WEB), this);
    eWeb->setObjectName(QStringLiteral("eWeb"));
    // Read-only rather than disabled: the text can still be selected and copied.
    eWeb->setReadOnly(true);
    eMail = new QLineEdit(QString::fromUtf8(VELQUEN_ABOUT_EMAIL), this);
    eMail->setObjectName(QStringLiteral("eMail"));
    eMail->setReadOnly(true);
    links->addRow(QStringLiteral("WEB :"), eWeb);
    links->addRow(QStringLiteral("E-Mail :"), eMail);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    // The Enter key closes the box through this button.
    OKButton->setDefault(true);
    layout->addWidget(ProgramIcon, 0, Qt::AlignHCenter);
    layout->addWidget(ProductName, 0, Qt::AlignHCenter);
    layout->addWidget(Version, 0, Qt::AlignHCenter);
    layout->addWidget(Copyright);
    layout->addLayout(links);
    layout->addWidget(OKButton, 0, Qt::AlignHCenter);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    // Centred on the screen, not over its owner: placed here, Qt leaves it.
    adjustSize();
    // With an owner the box opens on the owner's screen, otherwise on the primary one.
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    // The size must be settled by adjustSize first, as rect() is used for the offset. On an
    // available area of 1920 by 1040 the centre is (959, 519); a box of 300 by 400 has its own at
    // (149, 199) and goes to (810, 320).
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
}
