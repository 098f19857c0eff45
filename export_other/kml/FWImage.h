#pragma once
// FWImage.h: TFWImage, the KML icon picker. Start-up makes the one instance
// (FWImage) and keeps it; it asks the icon folder for its list of icons without
// waiting, and PickIcon offers those icons a page of ten at a time. The KML
// export window stores the chosen file name and builds icon addresses from the
// icon folder address followed by that name.
#include <QString>
#include <QWidget>

class TFWImage : public QWidget {
    Q_OBJECT
public:
    explicit TFWImage(QWidget* parent = nullptr);
    ~TFWImage() override;

    // 1 when the user chose an icon (OK) or no icon ("Pas d'Icone  "), the
    // chosen name then set (empty for no icon); 0 otherwise (no list, Cancel,
    // dialog closed), the chosen name unchanged.
    int PickIcon(const QString& name);
    // The result of the last successful pick: a file name, or empty.
    QString ChosenIconName() const { return chosenIconName_; }
    // The icon folder's address, ending with "/"; empty when none is set.
    QString IconFolderAddress() const { return iconFolderAddress_; }

private:
    QString chosenIconName_;
    QString iconFolderAddress_;
};

// The program's one picker (made at start-up); null before.
extern TFWImage* FWImage;
