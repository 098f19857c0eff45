#pragma once
// FWImage.h: TFWImage, the KML icon picker. Start-up makes the one instance
// (FWImage) and keeps it; it asks the icon folder for its list of icons without
// waiting, and PickIcon offers those icons a page of ten at a time. The KML
// export window stores the chosen file name and builds icon addresses from the
// icon folder address followed by that name.
//
// Everything from the network comes asynchronously and bounded (IconLinks.h):
// the list is asked for once, by the constructor, when the icon folder
// address is set (Icones.ini, [ICONES] Adresse); each icon's picture when a
// page first shows it. Until the list has come the picker answers 0 at once.
// A picture taller than the icon size, or one that cannot be fetched or
// decoded as PNG, GIF or JPEG, takes its icon out of the list.
#include <QImage>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <vector>

class QListWidget;
class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;
class QUrl;
class cButtonStatusBar;
class cIconInputDialog;

// One icon of the list: its picture centred, its tag the index of its link in
// lb. A click on the picture does nothing: icons are chosen by the buttons of
// stBar under them.
class TWebIcon : public QLabel {
    Q_OBJECT
public:
    TWebIcon(int tag, QWidget* parent);
    int Tag = -1;
    // The picture's address; empty until a page first shows the icon.
    QString URL;
    // The decoded picture once it has come (null before).
    QImage Picture;
};

class TFWImage : public QWidget {
    Q_OBJECT
public:
    explicit TFWImage(QWidget* parent = nullptr);
    ~TFWImage() override;

    // 1 when the user chose an icon (OK) or no icon ("Pas d'Icone  "), the
    // chosen name then set (empty for no icon); 0 otherwise (no list, Cancel,
    // dialog closed, OK with no icon selected), the chosen name unchanged.
    int PickIcon(const QString& name);
    // The result of the last successful pick: a file name, or empty.
    QString ChosenIconName() const { return chosenIconName_; }
    // The icon folder's address, ending with "/"; empty when none is set.
    QString IconFolderAddress() const { return iconFolderAddress_; }

    // ---- The page
    // Moves the page by step icons (kept within the list) and shows it with
    // icons of size pixels, asking for the pictures not asked for yet.
    void ShowPage(int size, int step);
    // Preselection: the icon of the folder named name, shown and selected
    // when it is listed; nothing preselected for an empty or unlisted name.
    void SetCurrentIcon(const QString& name);
    void ShowCurrentIcon(int index);
    bool IsCurrentIcon(int index) const;
    void UpdatePagingButtons();
    void HideIcons();
    void ClearIcons();

    // ---- Events
    void bGaucheGaucheClick();   // "<<"
    void bGaucheClick();         // "<"
    void bDroiteClick();         // ">"
    void bDroiteDroiteClick();   // ">>"
    void stBarPanelClick(int panel);
    void stBarMouseMove(int x);
    void Button1Click();         // back to the first page (never visible)
    void Button2Click();         // shows inpIcone, answer ignored (never visible)

    // ---- State
    // Whether the list has come (an empty list counts); until then the
    // picker is offline.
    bool ListReceived() const { return listReceived_; }
    // Requests sent and not ended yet (the list and the pictures).
    int PendingRequests() const { return static_cast<int>(pending_.size()); }
    int IconCount() const { return static_cast<int>(Icons.size()); }
    int FirstShown() const { return firstShown_; }
    int IconSize() const { return iconSize_; }
    int CurrentIconIndex() const { return currentIconIndex_; }
    QString CurrentIconAddress() const { return currentIconAddress_; }
    TWebIcon* SelectedIcon() const { return selectedIcon_; }
    // The file name of the icon (the last part of its link).
    QString IconName(const TWebIcon* icon) const;

    // The icons in list order (owned by Panel1).
    std::vector<TWebIcon*> Icons;

    // ---- Controls (object names as here)
    QListWidget* lb = nullptr;           // the links of the list, never shown
    QNetworkAccessManager* WebData = nullptr; // made only with an icon folder address
    QWidget* Panel1 = nullptr;           // "Liste des Icones", the content of inpIcone
    QPushButton* bGaucheGauche = nullptr;
    QPushButton* bGauche = nullptr;
    QPushButton* bDroite = nullptr;
    QPushButton* bDroiteDroite = nullptr;
    cButtonStatusBar* stBar = nullptr;
    QLabel* stBar1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    cIconInputDialog* inpIcone = nullptr;

signals:
    // The list has come (or was refused: ListReceived() tells).
    void ListEnded();
    // A picture request ended (its icon shown or taken out).
    void PictureEnded();

private:
    void BuildControls();
    void LayOutPanel(int size);
    QNetworkReply* Fetch(const QUrl& url, qint64 maxBytes);
    void EndRequest(QNetworkReply* reply);
    void ListFetched(QNetworkReply* reply);
    void PictureFetched(QNetworkReply* reply, TWebIcon* icon);
    void RequestPicture(TWebIcon* icon);
    void RemoveIcon(TWebIcon* icon);
    void PlacePage(bool selectCurrent);

    QString currentIconAddress_;
    QString chosenIconName_;
    QString iconFolderAddress_;
    int firstShown_ = 0;
    int iconSize_ = 0;
    int currentIconIndex_ = -1;
    TWebIcon* selectedIcon_ = nullptr;
    bool listReceived_ = false;
    std::vector<QNetworkReply*> pending_;
};

// The program's one picker (made at start-up); null before.
extern TFWImage* FWImage;
