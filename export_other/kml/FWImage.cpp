// FWImage.cpp: the KML icon picker: the list of the icon folder, its pages of
// ten icons, the paging buttons, the button status bar and the picks.
#include "export_other/kml/FWImage.h"

#include "export_other/kml/ButtonStatusBar.h"
#include "export_other/kml/IconInputDialog.h"
#include "export_other/kml/IconLinks.h"

#include "drawing/common/Utilities.h"
#include "platform/NetworkAccess.h"

#include <QBuffer>
#include <QImageReader>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <optional>

TFWImage* FWImage = nullptr;

namespace {

// The side of an icon slot in pixels. PictureFetched compares a picture's height with the size
// last shown, so a change here also changes which pictures are taken out.
constexpr int kIconSize = 40;
constexpr int kPageIcons = 10;
// stBar's text panels 0 and 11, on either side of the ten button panels.
constexpr int kSidePanelWidth = 50;
// Pictures are decoded only up to this width and height (a small compressed
// file can hold a huge picture); icons are never larger than kIconSize anyway.
constexpr int kMaxPictureSide = 1024;

const QString kPointerHint = QStringLiteral("Sélectionnez l'Icone souhaitée en cliquant sur le bouton associé : ");

bool Succeeded(QNetworkReply* reply)
{
    if (reply->error() != QNetworkReply::NoError)
        return false;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return !status.isValid() || (status.toInt() >= 200 && status.toInt() < 300);
}

// The body of a reply that ended well and kept within maxBytes; none otherwise.
std::optional<QByteArray> BoundedBody(QNetworkReply* reply, qint64 maxBytes)
{
    if (!Succeeded(reply))
        return std::nullopt;
    // Asking for one byte more than allowed tells a body of exactly maxBytes, which is kept, from
    // a longer one, which is refused.
    QByteArray body = reply->read(maxBytes + 1);
    if (body.size() > maxBytes)
        return std::nullopt;
    return body;
}

// The picture in data when it is a PNG, GIF or JPEG picture of a sane size;
// a null picture otherwise.
QImage DecodePicture(QByteArray data)
{
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format().toLower();
    if (format != "png" && format != "gif" && format != "jpeg")
        return QImage();
    // The size is asked before read() so that an oversized picture is turned away before its
    // pixels are decoded. A header that gives no size is refused too, since nothing would then
    // bound the memory.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)
        return QImage();
    return reader.read();
}

} // namespace

TWebIcon::TWebIcon(int tag, QWidget* parent) : QLabel(parent), Tag(tag)
{
    setObjectName(QStringLiteral("Icone"));
    setAlignment(Qt::AlignCenter);
    // An explicitly hidden child stays hidden when Panel1 is shown, so an icon appears only once
    // PlacePage has placed it.
    hide();
}

TFWImage::TFWImage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FWImage"));
    iconFolderAddress_ = IconFolderSetting(SettingsFolder);
    BuildControls();
    if (iconFolderAddress_.isEmpty())
        return; // no address: no list, and no request ever
    WebData = platform::NewNetworkAccessManager(this);
    WebData->setObjectName(QStringLiteral("WebData"));
    QNetworkReply* reply = Fetch(QUrl(iconFolderAddress_ + QStringLiteral("liste_img.txt")), kIconListMaxBytes);
    // Queued, so that ListFetched runs from the event loop and not inside the call that ended the
    // reply, such as the abort() in Fetch's handlers.
    connect(reply, &QNetworkReply::finished, this, [this, reply] { ListFetched(reply); }, Qt::QueuedConnection);
}

TFWImage::~TFWImage()
{
    // Disconnected first, because deleting WebData also destroys the replies it owns and may end
    // running ones, whose handlers would then reach into a half-destroyed picker.
    for (QNetworkReply* reply : pending_)
        disconnect(reply, nullptr, this, nullptr);
    pending_.clear();
    delete WebData;
    WebData = nullptr;
    ClearIcons();
    if (FWImage == this)
        FWImage = nullptr;
}

void TFWImage::BuildControls()
{
    lb = new QListWidget(this);
    lb->setObjectName(QStringLiteral("lb"));
    lb->hide();

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setWindowTitle(QStringLiteral("Liste des Icones"));
    auto makeButton = [this](const char* name, const QString& text) {
        auto* button = new QPushButton(text, Panel1);
        button->setObjectName(QString::fromLatin1(name));
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    bGaucheGauche = makeButton("bGaucheGauche", QStringLiteral("<<"));
    bGauche = makeButton("bGauche", QStringLiteral("<"));
    bDroite = makeButton("bDroite", QStringLiteral(">"));
    bDroiteDroite = makeButton("bDroiteDroite", QStringLiteral(">>"));
    stBar = new cButtonStatusBar(Panel1);
    stBar->setObjectName(QStringLiteral("stBar"));
    stBar1 = new QLabel(Panel1);
    stBar1->setObjectName(QStringLiteral("stBar1"));
    stBar1->setFrameShape(QFrame::Panel);
    stBar1->setFrameShadow(QFrame::Sunken);
    stBar1->setIndent(3);

    Button1 = new QPushButton(QStringLiteral("Button1"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->hide();
    Button2 = new QPushButton(QStringLiteral("Button2"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->hide();

    inpIcone = new cIconInputDialog(this);

    connect(bGaucheGauche, &QPushButton::clicked, this, [this] { bGaucheGaucheClick(); });
    connect(bGauche, &QPushButton::clicked, this, [this] { bGaucheClick(); });
    connect(bDroite, &QPushButton::clicked, this, [this] { bDroiteClick(); });
    connect(bDroiteDroite, &QPushButton::clicked, this, [this] { bDroiteDroiteClick(); });
    connect(stBar, &cButtonStatusBar::PanelClick, this, [this](int panel) { stBarPanelClick(panel); });
    connect(stBar, &cButtonStatusBar::PointerMove, this, [this](int x) { stBarMouseMove(x); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });

    LayOutPanel(kIconSize);
    Panel1->hide();
}

// Panel1 for icons of size pixels: 10 × size + 100 wide and 2 × size + 40
// high; the icons along the top above their buttons of stBar, "<<" and "<"
// on the left and ">" and ">>" on the right of them, stBar under the icons
// and stBar1 at the bottom.
void TFWImage::LayOutPanel(int size)
{
    // For size 40: 500 wide and 120 high, the arrows at y 7, stBar from y 44 to 80, stBar1 from y
    // 84 to 112. The slots start at x 50, which PlacePage and stBarMouseMove count on too.
    const int width = kPageIcons * size + 2 * kSidePanelWidth;
    const int height = 2 * size + 40;
    Panel1->setFixedSize(width, height);
    const int buttonWidth = kSidePanelWidth / 2;
    const int buttonTop = (size - 26) / 2;
    bGaucheGauche->setGeometry(0, buttonTop, buttonWidth, 26);
    bGauche->setGeometry(buttonWidth, buttonTop, buttonWidth, 26);
    bDroite->setGeometry(width - kSidePanelWidth, buttonTop, buttonWidth, 26);
    bDroiteDroite->setGeometry(width - buttonWidth, buttonTop, buttonWidth, 26);
    stBar->setGeometry(0, size + 4, width, size - 4);
    stBar1->setGeometry(0, 2 * size + 4, width, 28);
}

// ---- Fetching

QNetworkReply* TFWImage::Fetch(const QUrl& url, qint64 maxBytes)
{
    // Starts a bounded request and enters it in pending_. WebData must exist, and the caller must
    // connect finished to a handler that calls EndRequest, or the reply stays counted and is not
    // released.
    QNetworkRequest request(url);
    // Under this policy a redirect waits until redirectAllowed is emitted, so the handler below
    // decides on each target before it is requested.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kIconMaxRedirects);
    request.setTransferTimeout(kIconTransferTimeoutMs);
    QNetworkReply* reply = WebData->get(request);
    pending_.push_back(reply);
    const QUrl folder(iconFolderAddress_);
    connect(reply, &QNetworkReply::redirected, this, [reply, folder](const QUrl& target) {
        if (InsideIconFolder(target, folder))
            emit reply->redirectAllowed();
        else
            reply->abort();
    });
    // Cuts a transfer off as soon as the announced or received size passes maxBytes. An unknown
    // length comes as a total of -1, and then only the received count works.
    connect(reply, &QNetworkReply::downloadProgress, this, [reply, maxBytes](qint64 received, qint64 total) {
        if (received > maxBytes || total > maxBytes)
            reply->abort();
    });
    // The transfer timeout above restarts with every byte; this one does not.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    deadline->start(kIconTransferTimeoutMs);
    return reply;
}

void TFWImage::EndRequest(QNetworkReply* reply)
{
    // Taken out of pending_ before the reply can be deleted, because the destructor walks pending_
    // and must find only living replies there.
    pending_.erase(std::remove(pending_.begin(), pending_.end(), reply), pending_.end());
    reply->deleteLater();
}

void TFWImage::ListFetched(QNetworkReply* reply)
{
    const std::optional<QByteArray> body = BoundedBody(reply, kIconListMaxBytes);
    EndRequest(reply);
    // A refused list leaves lb, Icons and listReceived_ as they were, so PickIcon goes on
    // answering 0; ListEnded is emitted either way.
    if (body) {
        lb->clear();
        lb->addItems(IconLinks(QString::fromUtf8(*body), iconFolderAddress_));
        listReceived_ = true;
        firstShown_ = 0;
        ClearIcons();
        for (int i = 0; i < lb->count(); ++i) {
            // The tag is an index in lb, and RemoveIcon does not shorten lb: tags stay valid for
            // RequestPicture and IconName while the positions in Icons shift.
            auto* icon = new TWebIcon(i, Panel1);
            if (IsCurrentIcon(i))
                currentIconIndex_ = i;
            Icons.push_back(icon);
        }
        stBar->ClearPanels();
        // Twelve panels: the texts 0 and 11 and the buttons 1 to 10. They must exist before
        // ShowPage, which sets panels 1 to 10.
        stBar->AddPanels(kPageIcons + 2);
        stBar->SetPanel(0, kSidePanelWidth, cButtonStatusBar::PanelStyle::Text);
        stBar->SetPanel(kPageIcons + 1, kSidePanelWidth, cButtonStatusBar::PanelStyle::Text);
        selectedIcon_ = nullptr;
        ShowPage(kIconSize, 0);
    }
    emit ListEnded();
}

void TFWImage::RequestPicture(TWebIcon* icon)
{
    // A filled URL also marks the picture as asked for, so PlacePage does not ask again when the
    // icon comes back into view.
    icon->URL = lb->item(icon->Tag)->text();
    if (!WebData)
        return;
    QNetworkReply* reply = Fetch(QUrl(icon->URL), kIconPictureMaxBytes);
    // The icon may be deleted while its picture is on the way; the pointer is then null and
    // PictureFetched just ends the request. The queued call matters as well: PlacePage is walking
    // Icons here, and RemoveIcon must not erase an entry under its loop.
    QPointer<TWebIcon> kept(icon);
    connect(reply, &QNetworkReply::finished, this, [this, reply, kept] { PictureFetched(reply, kept); },
            Qt::QueuedConnection);
}

void TFWImage::PictureFetched(QNetworkReply* reply, TWebIcon* icon)
{
    const std::optional<QByteArray> body = BoundedBody(reply, kIconPictureMaxBytes);
    EndRequest(reply);
    if (icon) {
        const QImage picture = body ? DecodePicture(*body) : QImage();
        // Only the height decides: at size 40 a picture 60 wide and 40 high stays, while one 41
        // high takes its icon out.
        const int size = iconSize_ > 0 ? iconSize_ : kIconSize;
        if (picture.isNull() || picture.height() > size) {
            RemoveIcon(icon);
        } else {
            icon->Picture = picture;
            icon->setPixmap(QPixmap::fromImage(picture));
            icon->update();
        }
    }
    emit PictureEnded();
}

// An icon whose picture cannot show leaves the list; the page shown is laid
// out again, the next icons moving up to fill its slot.
void TFWImage::RemoveIcon(TWebIcon* icon)
{
    const auto found = std::find(Icons.begin(), Icons.end(), icon);
    if (found == Icons.end())
        return;
    Icons.erase(found);
    if (selectedIcon_ == icon)
        selectedIcon_ = nullptr;
    delete icon;
    if (iconSize_ <= 0)
        return;
    // Pulls the page back when it would reach past the end: with 12 icons and firstShown_ 2,
    // losing one gives min(2, 11 - 10) = 1, so ten icons still show.
    firstShown_ = std::max(0, std::min(firstShown_, IconCount() - kPageIcons));
    HideIcons();
    // Button styles belong to slots, not to icons. The icons have moved, so all ten go light and
    // PlacePage darkens the one now under selectedIcon_.
    for (int panel = 1; panel <= kPageIcons; ++panel)
        stBar->SetPanelStyle(panel, cButtonStatusBar::PanelStyle::Light);
    // False, so that a failed picture does not replace the user's own selection with the
    // preselected icon.
    PlacePage(false);
    UpdatePagingButtons();
}

// ---- The page

void TFWImage::ShowPage(int size, int step)
{
    firstShown_ += step;
    // The upper limit comes first and 0 last, because a list shorter than a page gives a negative
    // limit: 7 icons give -3, then 0. With 25 icons, firstShown_ 10 and step 10, 20 is cut to 15
    // and the last page is still full.
    firstShown_ = std::min(firstShown_, IconCount() - kPageIcons);
    firstShown_ = std::max(firstShown_, 0);
    UpdatePagingButtons();
    iconSize_ = size;
    LayOutPanel(size);
    HideIcons();
    for (int panel = 1; panel <= kPageIcons; ++panel)
        stBar->SetPanel(panel, size, cButtonStatusBar::PanelStyle::Light);
    PlacePage(true);
    UpdatePagingButtons();
}

// The icons of the page in their slots, their pictures asked for when not
// yet; the selected icon's button dark; with selectCurrent, the preselected
// icon selected as by a click on its button.
void TFWImage::PlacePage(bool selectCurrent)
{
    for (int slot = 0; slot < kPageIcons; ++slot) {
        const int position = firstShown_ + slot;
        if (position >= IconCount())
            break;
        TWebIcon* icon = Icons[static_cast<size_t>(position)];
        if (icon->URL.isEmpty())
            RequestPicture(icon);
        icon->setGeometry(kSidePanelWidth + slot * iconSize_, 0, iconSize_, iconSize_);
        icon->show();
        icon->update();
        if (icon == selectedIcon_)
            stBar->SetPanelStyle(slot + 1, cButtonStatusBar::PanelStyle::Dark);
        if (selectCurrent && icon->Tag == currentIconIndex_)
            stBarPanelClick(slot + 1);
    }
}

void TFWImage::UpdatePagingButtons()
{
    bGaucheGauche->setEnabled(firstShown_ != 0);
    bGauche->setEnabled(firstShown_ != 0);
    const bool more = IconCount() != firstShown_ + kPageIcons;
    bDroite->setEnabled(more);
    bDroiteDroite->setEnabled(more);
}

void TFWImage::HideIcons()
{
    for (TWebIcon* icon : Icons)
        icon->hide();
}

void TFWImage::ClearIcons()
{
    for (TWebIcon* icon : Icons)
        delete icon;
    Icons.clear();
    selectedIcon_ = nullptr;
}

QString TFWImage::IconName(const TWebIcon* icon) const
{
    if (!icon || icon->Tag < 0 || icon->Tag >= lb->count())
        return QString();
    return UrlLastPart(lb->item(icon->Tag)->text());
}

// ---- Preselection

void TFWImage::SetCurrentIcon(const QString& name)
{
    currentIconIndex_ = -1;
    currentIconAddress_.clear();
    if (name.isEmpty())
        return;
    // The whole address is compared in upper case, so the name matches a link whatever the case of
    // either.
    currentIconAddress_ = (iconFolderAddress_ + name).toUpper();
    for (int i = 0; i < lb->count(); ++i) {
        if (IsCurrentIcon(i)) {
            currentIconIndex_ = i;
            break;
        }
    }
    ShowCurrentIcon(currentIconIndex_);
}

void TFWImage::ShowCurrentIcon(int index)
{
    if (index < 0)
        return;
    // index is a tag, so it has to be searched for; an icon already taken out is not found and the
    // page stays. Position 23 of 25 makes ShowPage start at 15, and PlacePage then selects slot 8,
    // which is panel 9.
    for (int position = 0; position < IconCount(); ++position) {
        if (Icons[static_cast<size_t>(position)]->Tag == index) {
            firstShown_ = position;
            ShowPage(kIconSize, 0);
        }
    }
}

bool TFWImage::IsCurrentIcon(int index) const
{
    if (index < 0 || index >= lb->count() || currentIconAddress_.isEmpty())
        return false;
    return lb->item(index)->text().toUpper() == currentIconAddress_;
}

// ---- Events

void TFWImage::bGaucheGaucheClick() { ShowPage(kIconSize, -kPageIcons); }
void TFWImage::bGaucheClick() { ShowPage(kIconSize, -1); }
void TFWImage::bDroiteClick() { ShowPage(kIconSize, 1); }
void TFWImage::bDroiteDroiteClick() { ShowPage(kIconSize, kPageIcons); }

void TFWImage::stBarPanelClick(int panel)
{
    if (panel < 1 || panel > kPageIcons)
        return;
    // Panel 1 belongs to slot 0, hence the - 1: with firstShown_ 15, panel 9 is position 23. A
    // button with no icon above it keeps the earlier selection.
    const int position = firstShown_ + panel - 1;
    if (position >= IconCount())
        return;
    selectedIcon_ = Icons[static_cast<size_t>(position)];
    stBar1->setText(IconName(selectedIcon_));
    for (int other = 1; other <= kPageIcons; ++other)
        stBar->SetPanelStyle(other, cButtonStatusBar::PanelStyle::Light);
    stBar->SetPanelStyle(panel, cButtonStatusBar::PanelStyle::Dark);
}

void TFWImage::stBarMouseMove(int x)
{
    if (iconSize_ <= 0)
        return;
    QString text = kPointerHint;
    // Integer division truncates toward zero: x from 11 to 89 names the first icon.
    const int position = (x - kSidePanelWidth) / iconSize_ + firstShown_;
    // With icons of 40, x 130 gives 80 / 40 = 2, the third icon of the page. A position outside
    // the list leaves the hint without a name.
    if (position >= 0 && position < IconCount())
        text += IconName(Icons[static_cast<size_t>(position)]);
    stBar1->setText(text);
}

void TFWImage::Button1Click()
{
    firstShown_ = 0;
    ShowPage(kIconSize, 0);
}

void TFWImage::Button2Click()
{
    if (listReceived_)
        inpIcone->Run(Panel1);
}

// ---- Picking

int TFWImage::PickIcon(const QString& name)
{
    if (!listReceived_)
        return 0;
    SetCurrentIcon(name);
    const int answer = inpIcone->Run(Panel1);
    if (answer == cIconInputDialog::kOk) {
        if (!selectedIcon_)
            return 0;
        // selectedIcon_ is read after Run has returned: until then a click may change it, and
        // RemoveIcon may set it to null.
        chosenIconName_ = IconName(selectedIcon_);
        return 1;
    }
    if (answer == cIconInputDialog::kNoIcon) {
        chosenIconName_.clear();
        return 1;
    }
    return 0;
}
