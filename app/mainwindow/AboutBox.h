#pragma once
// AboutBox.h: TAboutBox1, the About box "A propos": version, product name,
// the rights notice and the web and e-mail addresses of the project.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TAboutBox1 : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox1(QWidget* owner = nullptr);

    QLabel* ProgramIcon = nullptr;
    QLabel* ProductName = nullptr; // "Velquen_4"
    QLabel* Version = nullptr;     // "Version  " + VersionText
    QLabel* Copyright = nullptr;   // the rights notice
    QLineEdit* eWeb = nullptr;     // "WEB :"
    QLineEdit* eMail = nullptr;    // "E-Mail :"
    QPushButton* OKButton = nullptr;
};
