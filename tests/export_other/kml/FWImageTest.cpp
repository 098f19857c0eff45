// FWImageTest.cpp: the KML icon picker against a loopback HTTP server of the
// test's own: the links kept from the list, no request without an address,
// never waiting for the server, the pages and their buttons, preselection,
// the answers of a pick (its dialog driven by timers), the pointer hint,
// over-tall icons taken out, and hostile lists and pictures kept in bounds.
#include "export_other/kml/ButtonStatusBar.h"
#include "export_other/kml/FWImage.h"
#include "export_other/kml/IconInputDialog.h"
#include "export_other/kml/IconLinks.h"
#include "tests/export_other/kml/helpers/IconServer.h"

#include "drawing/common/Utilities.h"
#include "platform/RefusedNetwork.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// One path serves two purposes: it is the key under which answers are set on the local server, and
// the tail of the folder address the picker is given. It starts and ends with a slash, so a file
// name can be appended to it directly.
const QString kFolderPath = QStringLiteral("/icons/");

// Points SettingsFolder at a folder of its own while it lives; Icones.ini
// there holds what the test writes.
class IconSettings {
public:
    // saved_ is filled in the initializer list, before the body overwrites the global
    // SettingsFolder. The destructor body puts the old value back before the members go, so the
    // global does not name the temporary folder once that is deleted.
    IconSettings() : saved_(SettingsFolder) { SettingsFolder = dir_.path(); }
    ~IconSettings() { SettingsFolder = saved_; }
    IconSettings(const IconSettings&) = delete;
    IconSettings& operator=(const IconSettings&) = delete;

    // Each call replaces the whole file, as WriteOnly truncates it. The QFile closes when the
    // function ends, so the text is on disk before a picker reads it. ASSERT_TRUE needs a void
    // function, and on failure it leaves only this function, not the calling test.
    void Write(const QByteArray& text)
    {
        QFile file(dir_.path() + QStringLiteral("/Icones.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Call it before the picker is made: the constructor already starts the list request, so an
    // address written later would not reach that picker.
    void SetAddress(const QString& address) { Write("[ICONES]\r\nAdresse=" + address.toUtf8() + "\r\n"); }

private:
    QTemporaryDir dir_;
    QString saved_;
};

// The local server's answers: a loaded machine may bring them late, and
// a condition met ends the wait at once.
constexpr int kPatience = 30000;

// qWaitFor keeps processing events while it polls the condition, which is what lets network
// replies, signals and timers arrive during the wait. It returns false on timeout and reports
// nothing itself, so callers wrap it in an EXPECT or ASSERT.
bool WaitUntil(const std::function<bool()>& done, int milliseconds = kPatience)
{
    return QTest::qWaitFor(done, milliseconds);
}

// Icon i of the served lists: every third one a GIF.
QString IconFile(int i)
{
    // The number is padded to two digits: 4 gives i04.png, 17 gives g17.gif because 17 % 3 is 2.
    // The tests use these names to tell which index stands in which slot.
    return QStringLiteral("%1%2.%3")
        .arg(i % 3 == 2 ? QStringLiteral("g") : QStringLiteral("i"))
        .arg(i, 2, 10, QLatin1Char('0'))
        .arg(i % 3 == 2 ? QStringLiteral("gif") : QStringLiteral("png"));
}

// It uses the same i % 3 test as IconFile, so the bytes match the extension. The hue steps by 37
// degrees and wraps at 360: icon 2 gets 74, icon 10 gets 370 % 360 = 10.
QByteArray IconPicture(int i)
{
    return i % 3 == 2 ? GifIcon(32, 32, QColor::fromHsv((i * 37) % 360, 200, 220))
                      : PngIcon(32, 32, QColor::fromHsv((i * 37) % 360, 200, 220));
}

// Presses a button of the picker's dialog once it shows (a pick runs the
// dialog modally). Stops when freed; a dialog still open after 10 s is
// closed with a failure, so a test never hangs.
class DialogAnswer {
public:
    // Create it before calling PickIcon, which does not return while the dialog is open. The timer
    // keeps firing inside the dialog's own event loop, and that is where the answer is run.
    DialogAnswer(TFWImage& picker, std::function<void(cIconInputDialog&)> answer)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this, &picker, answer = std::move(answer)] {
            cIconInputDialog* dialog = picker.inpIcone;
            if (!dialog->isVisible())
                return;
            // Ticks count only while the dialog is visible. The counter is raised before the
            // answer runs, so the answer is given once even if it processes events itself. At 10
            // ms a tick, passing 1000 ticks makes the 10 seconds after which the dialog is
            // rejected.
            if (++ticks_ == 1) {
                Shown = true;
                answer(*dialog);
            } else if (ticks_ > 1000) {
                ADD_FAILURE() << "the icon dialog stayed open";
                dialog->reject();
            }
        });
        timer_.start(10);
    }
    bool Shown = false;

private:
    QTimer timer_;
    int ticks_ = 0;
};

// A Qt mouse event carries the button that caused it and the buttons still held. A press has left
// for both, a release has left as cause and none held, a move has neither. sendEvent delivers at
// once, so the effect can be checked on the next line.
void SendMouse(QWidget* widget, QEvent::Type type, const QPoint& at)
{
    const QPointF local(at);
    const QPointF global = widget->mapToGlobal(local);
    QMouseEvent event(type, local, global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Panels 1 to 10 are the buttons under the ten icon slots; 0 and 11 are the text panels at the two
// ends.
void ClickPanel(TFWImage& picker, int panel)
{
    SendMouse(picker.stBar, QEvent::MouseButtonPress, picker.stBar->PanelRect(panel).center());
    SendMouse(picker.stBar, QEvent::MouseButtonRelease, picker.stBar->PanelRect(panel).center());
}

class IconPicker : public ::testing::Test {
protected:
    QString Folder() const { return server.Address(kFolderPath); }
    QString Link(int i) const { return Folder() + IconFile(i); }

    // Serves a list of count icons (links alternately in href attributes and
    // as bare words) and their pictures.
    void ServeIcons(int count)
    {
        // Even icons are written as href attributes and odd ones as bare words, so one list
        // exercises both forms. The links carry the server's full address, while the pictures are
        // set under the bare path the server is asked for.
        QByteArray list = "<html><body>\n";
        for (int i = 0; i < count; ++i) {
            const QByteArray link = Link(i).toUtf8();
            list += i % 2 ? link + "\n" : "<a href=\"" + link + "\">" + IconFile(i).toUtf8() + "</a><br>\n";
            server.Set(kFolderPath + IconFile(i), IconPicture(i));
        }
        server.Set(kFolderPath + QStringLiteral("liste_img.txt"), list + "</body></html>\n");
    }

    // A picker of the served folder, once its list has been answered (and,
    // with pictures, once every request has ended).
    std::unique_ptr<TFWImage> MakePicker(bool pictures = false)
    {
        settings.SetAddress(Folder());
        auto picker = std::make_unique<TFWImage>();
        TFWImage* made = picker.get();
        // The second half of the condition ends the wait when the list request fails, rather than
        // letting it run for the full 30 seconds.
        EXPECT_TRUE(WaitUntil([made] { return made->ListReceived() || made->PendingRequests() == 0; }));
        if (pictures) {
            // A separate wait is needed because the picture requests start only once the list is
            // known. Tests that read Picture, or count icons after bad pictures are dropped, have
            // to ask for it.
            EXPECT_TRUE(WaitUntil([made] { return made->PendingRequests() == 0; }));
        }
        return picker;
    }

    // The file names of the icons shown, slot by slot, each checked to sit
    // in its slot above its button of stBar.
    static QStringList ShownNames(const TFWImage& picker)
    {
        // isHidden is used and not isVisible: the picker window itself is usually not shown here,
        // and isVisible is false for children of a window that is not shown. The icons are then
        // sorted by their left edge, since their order in Icons need not be the order on screen.
        std::vector<TWebIcon*> shown;
        for (TWebIcon* icon : picker.Icons)
            if (!icon->isHidden())
                shown.push_back(icon);
        std::sort(shown.begin(), shown.end(),
                  [](TWebIcon* a, TWebIcon* b) { return a->geometry().left() < b->geometry().left(); });
        QStringList names;
        for (size_t slot = 0; slot < shown.size(); ++slot) {
            const QRect box = shown[slot]->geometry();
            // The first 50 pixels belong to text panel 0, then each slot takes 40: slot 0 starts
            // at 50, slot 9 at 410. Slot n therefore lies above panel n + 1.
            EXPECT_EQ(box, QRect(50 + 40 * int(slot), 0, 40, 40)) << qPrintable(picker.IconName(shown[slot]));
            EXPECT_EQ(box.left(), picker.stBar->PanelRect(int(slot) + 1).left());
            names << picker.IconName(shown[slot]);
        }
        return names;
    }

    // The expected names of a run of icons: Names(15, 10) gives those of 15 to 24.
    QStringList Names(int first, int count) const
    {
        QStringList names;
        for (int i = first; i < first + count; ++i)
            names << IconFile(i);
        return names;
    }

    // Members are destroyed in reverse order, so the server goes first and the settings folder is
    // restored after it. A picker local to a test body is gone before either.
    IconSettings settings;
    cIconServer server;
};

// ---- The links kept from the list

struct LinkRow {
    const char* name;
    QString text;
    QStringList kept;
};

// The folder that the links of the rows are measured against. It names no port, so a link that
// spells out port 80 still belongs to it, while one with port 8080 does not.
const QString kWebFolder = QStringLiteral("http://icons.example/kml/icones/");

class IconListLinks : public ::testing::TestWithParam<LinkRow> {};

TEST_P(IconListLinks, KeepsOnlyIconsDirectlyInTheFolder)
{
    // The comparison is exact in order and spelling. Kept links come out in list order, with
    // scheme and host in lower case and the default port dropped, while the file name keeps its
    // capitals.
    EXPECT_EQ(IconLinks(GetParam().text, kWebFolder), GetParam().kept);
}

// Builds expected links from bare names, always with the spelling of kWebFolder, which is what
// makes the rows with a capitalised host or a written port check the normalised form.
QStringList InFolder(std::initializer_list<const char*> names)
{
    QStringList links;
    for (const char* name : names)
        links << kWebFolder + QLatin1String(name);
    return links;
}

// A row with an empty expectation passes only if each link in its text is refused. BlankInName is
// split at the blank: the first half has no icon extension and the second is a relative link, so
// neither is kept.
INSTANTIATE_TEST_SUITE_P(
    List, IconListLinks,
    ::testing::Values(
        LinkRow{"HrefAttribute", QStringLiteral("<a href=\"http://icons.example/kml/icones/maison.png\">m</a>"),
                InFolder({"maison.png"})},
        LinkRow{"BareWordsInOrder",
                QStringLiteral("http://icons.example/kml/icones/b.gif\nhttp://icons.example/kml/icones/a.jpg"),
                InFolder({"b.gif", "a.jpg"})},
        LinkRow{"ExtensionAnyCase", QStringLiteral("http://icons.example/kml/icones/A_b-c.1.GIF"), InFolder({"A_b-c.1.GIF"})},
        LinkRow{"SchemeAndHostAnyCase", QStringLiteral("HTTP://Icons.Example/kml/icones/x.png"), InFolder({"x.png"})},
        LinkRow{"DefaultPortWritten", QStringLiteral("http://icons.example:80/kml/icones/x.png"), InFolder({"x.png"})},
        LinkRow{"OtherExtensions",
                QStringLiteral("http://icons.example/kml/icones/x.jpeg http://icons.example/kml/icones/x.bmp "
                               "http://icons.example/kml/icones/x.png.exe"),
                {}},
        LinkRow{"OtherHost", QStringLiteral("http://other.example/kml/icones/x.png"), {}},
        LinkRow{"OtherPort", QStringLiteral("http://icons.example:8080/kml/icones/x.png"), {}},
        LinkRow{"OtherScheme", QStringLiteral("https://icons.example/kml/icones/x.png ftp://icons.example/kml/icones/y.png"), {}},
        LinkRow{"OtherFolder", QStringLiteral("http://icons.example/kml/autres/x.png http://icons.example/kml/icones2/x.png"), {}},
        LinkRow{"SubFolder", QStringLiteral("http://icons.example/kml/icones/sub/x.png"), {}},
        LinkRow{"ParentFolder", QStringLiteral("http://icons.example/kml/icones/../secret/x.png"), {}},
        LinkRow{"EncodedName", QStringLiteral("http://icons.example/kml/icones/%2e%2e%2fx.png"), {}},
        LinkRow{"QueryOrFragment",
                QStringLiteral("http://icons.example/kml/icones/x.png?a=1 http://icons.example/kml/icones/y.png#z"), {}},
        LinkRow{"UserName", QStringLiteral("http://u:p@icons.example/kml/icones/x.png"), {}},
        LinkRow{"BlankInName", QStringLiteral("http://icons.example/kml/icones/ma ison.png"), {}},
        LinkRow{"RelativeLink", QStringLiteral("<a href=\"maison.png\">m</a> /kml/icones/x.png"), {}}),
    [](const ::testing::TestParamInfo<LinkRow>& info) { return std::string(info.param.name); });

// The 600 names all differ, so only the limit can shorten the result. The last link kept is i499,
// which shows that the first 500 stay, in order, and the rest are cut.
TEST(IconListLinksBounds, AtMostFiveHundredLinksAreKept)
{
    QString text;
    for (int i = 0; i < 600; ++i)
        text += kWebFolder + QStringLiteral("i%1.png\n").arg(i);
    const QStringList links = IconLinks(text, kWebFolder);
    ASSERT_EQ(links.size(), kIconMaxCount);
    EXPECT_EQ(links.back(), kWebFolder + QStringLiteral("i499.png"));
}

// ---- No address, no request

struct SettingRow {
    const char* name;
    const char* ini; // null: no Icones.ini at all
};

class IconPickerWithoutAddress : public ::testing::TestWithParam<SettingRow> {};

TEST_P(IconPickerWithoutAddress, MakesNoRequestAndAnswersZero)
{
    IconSettings settings;
    if (GetParam().ini)
        settings.Write(GetParam().ini);
    // Made before the picker so that a request started in the constructor is caught too, and
    // destroyed after it. An attempted access fails the test through the callback and is also
    // counted for the last check.
    platform::RefusedNetwork refused(
        [](const QString& what) { ADD_FAILURE() << "network use without an address: " << qPrintable(what); });
    TFWImage picker;
    // Should a dialog open against expectation, it is rejected at once; otherwise PickIcon would
    // keep the test waiting in it.
    DialogAnswer never(picker, [](cIconInputDialog& dialog) {
        ADD_FAILURE() << "no dialog without a list";
        dialog.reject();
    });
    EXPECT_TRUE(picker.IconFolderAddress().isEmpty());
    EXPECT_EQ(picker.WebData, nullptr);
    EXPECT_EQ(picker.PickIcon(QStringLiteral("maison.png")), 0);
    // Lets the event loop run for a moment, so that a request posted for later would also show up
    // before the checks below.
    QTest::qWait(50);
    EXPECT_FALSE(picker.ListReceived());
    EXPECT_EQ(picker.stBar->PanelCount(), 0) << "offline, the picker has no button panels";
    EXPECT_EQ(refused.Accesses(), 0);
}

// Three kinds of setting lead to the same result: no file or value, an address under another
// section or key, and an address that is not a web folder (ftp, relative or file). Each must leave
// the folder address empty.
INSTANTIATE_TEST_SUITE_P(
    Settings, IconPickerWithoutAddress,
    ::testing::Values(SettingRow{"NoFile", nullptr}, SettingRow{"NoSection", "[AUTRE]\r\nAdresse=http://127.0.0.1:9/\r\n"},
                      SettingRow{"NoKey", "[ICONES]\r\nServeur=http://127.0.0.1:9/\r\n"},
                      SettingRow{"EmptyValue", "[ICONES]\r\nAdresse=\r\n"},
                      SettingRow{"NotAWebAddress", "[ICONES]\r\nAdresse=ftp://127.0.0.1:9/icons/\r\n"},
                      SettingRow{"RelativeAddress", "[ICONES]\r\nAdresse=icons/\r\n"},
                      SettingRow{"FileAddress", "[ICONES]\r\nAdresse=file:///etc/\r\n"}),
    [](const ::testing::TestParamInfo<SettingRow>& info) { return std::string(info.param.name); });

TEST_F(IconPicker, TheAddressGetsItsClosingSlashAndTheListComesFromTheFolder)
{
    ServeIcons(3);
    // The address is written here without its final slash, in place of MakePicker, which would
    // write it with one. The picker must add the slash, or the list name would be joined straight
    // onto the folder name.
    settings.SetAddress(server.Address(QStringLiteral("/icons")));
    TFWImage picker;
    EXPECT_EQ(picker.IconFolderAddress(), Folder());
    ASSERT_TRUE(WaitUntil([&] { return picker.ListReceived(); }));
    EXPECT_EQ(server.Requests().front(), QStringLiteral("/icons/liste_img.txt"));
    EXPECT_EQ(picker.IconCount(), 3);
}

// ---- Never waiting for the server

TEST_F(IconPicker, StartsWithoutWaitingAndAnswersZeroUntilTheListHasCome)
{
    // Set before the picker exists, so that even its first request gets no answer.
    server.SetSilent(true);
    settings.SetAddress(Folder());
    QElapsedTimer clock;
    clock.start();
    auto picker = std::make_unique<TFWImage>();
    EXPECT_LT(clock.elapsed(), 1000) << "the constructor returns at once";
    EXPECT_FALSE(picker->ListReceived());
    // The one pending request is the list's. It is counted as soon as the constructor returns,
    // although the server sees the connection only once events are processed, hence the wait
    // further down.
    EXPECT_EQ(picker->PendingRequests(), 1);
    DialogAnswer never(*picker, [](cIconInputDialog& dialog) {
        ADD_FAILURE() << "no dialog before the list";
        dialog.reject();
    });
    clock.restart();
    EXPECT_EQ(picker->PickIcon(IconFile(0)), 0);
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(WaitUntil([&] { return server.Connections() == 1; })) << "the list was asked for";
    // Asked again now that the server has the request: having connected is not enough, the answer
    // stays 0 until a list has been received.
    EXPECT_EQ(picker->PickIcon(IconFile(0)), 0);
    // Freed with its request still waiting.
    picker.reset();
    QTest::qWait(20);
}

// Each request ends after 5 s at the latest, whether the server says
// nothing or keeps sending a byte now and then.
struct SlowRow {
    const char* name;
    bool silent;
};

class IconPickerSlowServer : public IconPicker, public ::testing::WithParamInterface<SlowRow> {};

TEST_P(IconPickerSlowServer, TheListRequestEndsAfterFiveSeconds)
{
    // At one byte every 200 ms only about 25 bytes arrive in 5 seconds, far less than the hundred
    // links of the body. A limit that starts again with each byte received would not end this
    // request, so the row checks that the total time is bounded.
    cIconServer::Answer drip;
    drip.Body = Link(0).toUtf8().repeated(100);
    drip.DripMs = 200;
    server.Set(kFolderPath + QStringLiteral("liste_img.txt"), drip);
    server.SetSilent(GetParam().silent);
    settings.SetAddress(Folder());
    QElapsedTimer clock;
    clock.start();
    TFWImage picker;
    // The spy can be attached after construction because the request needs the event loop to
    // progress, and that runs only in the wait below. The signal is therefore not missed.
    QSignalSpy ended(&picker, &TFWImage::ListEnded);
    ASSERT_TRUE(ended.wait(kPatience));
    // The 500 ms allow for timers that fire a little early. Only the lower bound is tight; the
    // upper one is the long patience of the wait, so a loaded machine does not fail the test.
    EXPECT_GE(clock.elapsed(), kIconTransferTimeoutMs - 500);
    EXPECT_FALSE(picker.ListReceived());
    EXPECT_EQ(picker.PendingRequests(), 0);
}

INSTANTIATE_TEST_SUITE_P(Timeouts, IconPickerSlowServer,
                         ::testing::Values(SlowRow{"Silent", true}, SlowRow{"OneByteAtATime", false}),
                         [](const ::testing::TestParamInfo<SlowRow>& info) { return std::string(info.param.name); });

// ---- The list and the pictures

TEST_F(IconPicker, FourteenLinksGiveTwelveIconsThenElevenOnceTheTallPictureHasCome)
{
    ServeIcons(12);
    // Icon 4 is 60 pixels tall; a link outside the folder and one with a bad
    // name are listed too.
    server.Set(kFolderPath + IconFile(4), PngIcon(30, 60, Qt::red));
    // This list replaces the one ServeIcons set, while its pictures stay. The twelve good links
    // are joined by one in another folder after icon 5 and one with a blank in its name after icon
    // 7, which makes fourteen.
    QByteArray list;
    for (int i = 0; i < 12; ++i) {
        list += Link(i).toUtf8() + "\n";
        if (i == 5)
            list += server.Address(QStringLiteral("/autres/") + IconFile(20)).toUtf8() + "\n";
        if (i == 7)
            list += (Folder() + QStringLiteral("mauvais nom.png")).toUtf8() + "\n";
    }
    server.Set(kFolderPath + QStringLiteral("liste_img.txt"), list);
    settings.SetAddress(Folder());
    TFWImage picker;
    QSignalSpy ended(&picker, &TFWImage::ListEnded);
    ASSERT_TRUE(ended.wait(kPatience));
    EXPECT_EQ(picker.lb->count(), 12);
    EXPECT_EQ(picker.IconCount(), 12);
    EXPECT_EQ(picker.IconSize(), 40);
    // The width adds up from the panels: 50 + 10 * 40 + 50 = 500. The panel widths checked below
    // are the parts of this sum.
    EXPECT_EQ(picker.Panel1->size(), QSize(500, 120));
    ASSERT_EQ(picker.stBar->PanelCount(), 12);
    EXPECT_EQ(picker.stBar->PanelAt(0).Width, 50);
    EXPECT_EQ(picker.stBar->PanelAt(11).Width, 50);
    EXPECT_EQ(picker.stBar->PanelAt(5).Width, 40);
    EXPECT_EQ(picker.stBar->PanelAt(5).Style, cButtonStatusBar::PanelStyle::Light);

    ASSERT_TRUE(WaitUntil([&] { return picker.PendingRequests() == 0; }));
    EXPECT_EQ(picker.IconCount(), 11);
    // Names 0 to 10 without icon 4 leave exactly ten. Icon 10, at first just past the page, fills
    // the last slot, which is why its picture has been requested while that of icon 11 has not.
    QStringList expected = Names(0, 11);
    expected.removeAt(4);
    EXPECT_EQ(ShownNames(picker), expected.mid(0, 10)) << "the next icon moved up into the page";
    for (TWebIcon* icon : picker.Icons) {
        if (!icon->isHidden()) {
            EXPECT_FALSE(icon->Picture.isNull()) << qPrintable(picker.IconName(icon));
        }
    }
    EXPECT_EQ(server.RequestsOf(kFolderPath + IconFile(4)), 1);
    EXPECT_EQ(server.RequestsOf(kFolderPath + IconFile(10)), 1);
    EXPECT_EQ(server.RequestsOf(kFolderPath + IconFile(11)), 0) << "pictures off the page are not asked for";
    EXPECT_EQ(server.RequestsOf(QStringLiteral("/autres/") + IconFile(20)), 0);

    // One step right shows positions 1 to 10 of the eleven icons left, so icon 11 takes the last
    // slot. Only then is its picture fetched, and the icon count stays at 11.
    picker.bDroiteClick();
    EXPECT_EQ(ShownNames(picker).back(), IconFile(11));
    ASSERT_TRUE(WaitUntil([&] { return picker.PendingRequests() == 0; }));
    EXPECT_EQ(server.RequestsOf(kFolderPath + IconFile(11)), 1);
    EXPECT_EQ(picker.IconCount(), 11);
}

TEST_F(IconPicker, GifAndPngPicturesShowCentredInTheirSlot)
{
    ServeIcons(3);
    // Waits for the pictures too, as Picture is filled only when its request has ended.
    auto picker = MakePicker(true);
    ASSERT_EQ(picker->IconCount(), 3);
    for (TWebIcon* icon : picker->Icons) {
        EXPECT_EQ(icon->Picture.size(), QSize(32, 32)) << qPrintable(picker->IconName(icon));
        EXPECT_EQ(icon->alignment(), Qt::AlignCenter);
    }
    // The GIF's frame is black, its middle the icon's colour.
    const QImage gif = picker->Icons[2]->Picture.convertToFormat(QImage::Format_RGB32);
    // The picture was converted to RGB32, so pixel values can be compared with plain colours
    // whatever format the decoder produced. Icon 2 is the GIF of the three, with hue 74.
    EXPECT_EQ(gif.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(gif.pixel(16, 16), QColor::fromHsv((2 * 37) % 360, 200, 220).rgb());
}

// ---- Pages

struct PagingRow {
    // Each row plays its clicks one character at a time from the first page, then compares the
    // index of the first icon shown and the state of the buttons. The two left buttons share one
    // expected state, as do the two right ones.
    const char* name;
    int icons;
    const char* clicks; // '>' bDroite, ']' bDroiteDroite, '<' bGauche, '[' bGaucheGauche
    int first;
    bool leftEnabled;
    bool rightEnabled;
};

class IconPickerPaging : public IconPicker, public ::testing::WithParamInterface<PagingRow> {};

TEST_P(IconPickerPaging, MovesThePageWithinTheList)
{
    const PagingRow& row = GetParam();
    ServeIcons(row.icons);
    auto picker = MakePicker();
    ASSERT_EQ(picker->IconCount(), row.icons);
    for (const char* click = row.clicks; *click; ++click) {
        QPushButton* button = *click == '>'   ? picker->bDroite
                              : *click == ']' ? picker->bDroiteDroite
                              : *click == '<' ? picker->bGauche
                                              : picker->bGaucheGauche;
        // click() on a disabled button does nothing, so rows that press on past the last page rely
        // on the button being off as well as on the page being clamped.
        button->click();
    }
    EXPECT_EQ(picker->FirstShown(), row.first);
    EXPECT_EQ(picker->bGaucheGauche->isEnabled(), row.leftEnabled);
    EXPECT_EQ(picker->bGauche->isEnabled(), row.leftEnabled);
    EXPECT_EQ(picker->bDroite->isEnabled(), row.rightEnabled);
    EXPECT_EQ(picker->bDroiteDroite->isEnabled(), row.rightEnabled);
    // A page holds at most ten icons: with 25 icons from 15 it is ten, with only 5 icons it is
    // those five.
    EXPECT_EQ(ShownNames(*picker), Names(row.first, std::min(10, row.icons - row.first)));
}

// With 25 icons the last page starts at 25 - 10 = 15, so two steps of ten stop there and not at
// 20. TenBack goes 10, 15, 14, 4; three single steps and ten back end at 0. With 5 icons the right
// buttons stay enabled yet move nothing, while with exactly 10 they are disabled.
INSTANTIATE_TEST_SUITE_P(
    Pages, IconPickerPaging,
    ::testing::Values(PagingRow{"FirstPage", 25, "", 0, false, true}, PagingRow{"OneRight", 25, ">", 1, true, true},
                      PagingRow{"TenRight", 25, "]", 10, true, true}, PagingRow{"LastPage", 25, "]]", 15, true, false},
                      PagingRow{"TenRightOnTheLastPage", 25, "]]]", 15, true, false},
                      PagingRow{"OneRightOnTheLastPage", 25, "]]>", 15, true, false},
                      PagingRow{"TenBack", 25, "]]<[", 4, true, true}, PagingRow{"OneBack", 25, "]<", 9, true, true},
                      PagingRow{"TenBackNearTheStart", 25, ">>>[", 0, false, true},
                      PagingRow{"FewerThanTen", 5, "", 0, false, true},
                      PagingRow{"FewerThanTenStayPut", 5, ">]>", 0, false, true},
                      PagingRow{"ExactlyTen", 10, "]", 0, false, false},
                      PagingRow{"Eleven", 11, "]", 1, true, false}),
    [](const ::testing::TestParamInfo<PagingRow>& info) { return std::string(info.param.name); });

// ---- Preselection and selection

TEST_F(IconPicker, PreselectionShowsAndSelectsAListedIconOnly)
{
    ServeIcons(25);
    auto picker = MakePicker();
    // The name is given in capitals to check that the match ignores case. The address is then
    // expected in capitals as a whole, folder included, while the label and the index are those of
    // the listed icon.
    picker->SetCurrentIcon(IconFile(17).toUpper());
    EXPECT_EQ(picker->CurrentIconIndex(), 17);
    EXPECT_EQ(picker->CurrentIconAddress(), Link(17).toUpper());
    // Starting the page at 17 would run past the end, so it is held at 15. Icon 17 then sits in
    // slot 2, above panel 3, the one dark button in the loop below.
    EXPECT_EQ(picker->FirstShown(), 15) << "the last page holds it";
    ASSERT_NE(picker->SelectedIcon(), nullptr);
    EXPECT_EQ(picker->SelectedIcon()->Tag, 17);
    EXPECT_EQ(picker->stBar1->text(), IconFile(17));
    for (int panel = 1; panel <= 10; ++panel)
        EXPECT_EQ(picker->stBar->PanelAt(panel).Style,
                  panel == 3 ? cButtonStatusBar::PanelStyle::Dark : cButtonStatusBar::PanelStyle::Light);

    for (const QString& name : {QStringLiteral("absente.png"), QString()}) {
        picker->SetCurrentIcon(name);
        // A name that is not listed, or is empty, resets only the current index. Page and
        // selection are kept apart from it, and a later OK can still return the old selection.
        EXPECT_EQ(picker->CurrentIconIndex(), -1) << qPrintable(name);
        EXPECT_EQ(picker->FirstShown(), 15) << "the page stays";
        EXPECT_EQ(picker->SelectedIcon()->Tag, 17) << "the selection stays";
    }

    picker->SetCurrentIcon(IconFile(2));
    // Here the page can start at the icon itself, so it lands in the first slot and panel 1 turns
    // dark.
    EXPECT_EQ(picker->FirstShown(), 2);
    EXPECT_EQ(picker->SelectedIcon()->Tag, 2);
    EXPECT_EQ(picker->stBar->PanelAt(1).Style, cButtonStatusBar::PanelStyle::Dark);
}

TEST_F(IconPicker, AButtonPanelSelectsTheIconAboveIt)
{
    ServeIcons(25);
    auto picker = MakePicker();
    // The page now starts at 1, so panel 4, the fourth slot, stands for icon 1 + 3 = 4. Starting
    // at 0 it would have been icon 3, so the test shows that the page offset is counted.
    picker->bDroiteClick();
    ClickPanel(*picker, 4);
    ASSERT_NE(picker->SelectedIcon(), nullptr);
    EXPECT_EQ(picker->IconName(picker->SelectedIcon()), IconFile(4));
    EXPECT_EQ(picker->stBar1->text(), IconFile(4));
    EXPECT_EQ(picker->stBar->PanelAt(4).Style, cButtonStatusBar::PanelStyle::Dark);
    // The text panels select nothing.
    ClickPanel(*picker, 0);
    ClickPanel(*picker, 11);
    EXPECT_EQ(picker->IconName(picker->SelectedIcon()), IconFile(4));
    // Past the end of a short list nothing changes either.
    picker->bDroiteDroiteClick();
    picker->bDroiteDroiteClick();
    // From 1, two steps of ten would reach 21; the page is held at 15. Button colours follow the
    // icons on the page, so panel 4 is light again.
    EXPECT_EQ(picker->FirstShown(), 15);
    EXPECT_EQ(picker->stBar->PanelAt(4).Style, cButtonStatusBar::PanelStyle::Light) << "its icon is off the page";
}

TEST_F(IconPicker, ThePointerHintNamesTheIconOverTheButton)
{
    ServeIcons(25);
    auto picker = MakePicker();
    const QString hint = QStringLiteral("Sélectionnez l'Icone souhaitée en cliquant sur le bouton associé : ");
    auto hintAt = [&](int x) {
        SendMouse(picker->stBar, QEvent::MouseMove, QPoint(x, 5));
        return picker->stBar1->text();
    };
    // The expected icon is (x - 50) / 40, truncated toward zero, plus the first index shown. At 10
    // that is -1, so no name follows the hint; at 11 it is already 0, at 90 it is 1 and at 449 it
    // is 9.
    EXPECT_EQ(hintAt(10), hint) << "before the first icon of the list";
    EXPECT_EQ(hintAt(11), hint + IconFile(0));
    EXPECT_EQ(hintAt(50), hint + IconFile(0));
    EXPECT_EQ(hintAt(89), hint + IconFile(0));
    EXPECT_EQ(hintAt(90), hint + IconFile(1));
    EXPECT_EQ(hintAt(449), hint + IconFile(9));
    picker->ShowPage(40, 5);
    // With the page starting at 5 the same sum gives 5 - 1 = 4 at x = 10, and 5 + 449 / 40 = 16 at
    // x = 499, beyond the ten icons shown.
    EXPECT_EQ(hintAt(10), hint + IconFile(4));
    EXPECT_EQ(hintAt(11), hint + IconFile(5));
    EXPECT_EQ(hintAt(89), hint + IconFile(5));
    EXPECT_EQ(hintAt(499), hint + IconFile(16));
}

// ---- Picks

enum class Press { Ok, NoIcon, Cancel, Close };

// answer is what PickIcon returns and chosen the name held afterwards. They are separate because
// leaving without an icon also returns 1, with an empty name, while a cancelled pick returns 0 and
// keeps the earlier name.
struct PickRow {
    const char* name;
    QString preselect;
    int clickPanel; // 0: none
    Press press;
    int answer;
    QString chosen;
};

class IconPickerPick : public IconPicker, public ::testing::WithParamInterface<PickRow> {};

TEST_P(IconPickerPick, AnswersAndNamesTheChoice)
{
    const PickRow& row = GetParam();
    ServeIcons(25);
    auto picker = MakePicker();
    {
        // A first pick chooses icon 3; its page and selection stay.
        DialogAnswer ok(*picker, [](cIconInputDialog& dialog) { dialog.bOk->click(); });
        ASSERT_EQ(picker->PickIcon(IconFile(3)), 1);
        ASSERT_EQ(picker->ChosenIconName(), IconFile(3));
    }
    bool titled = false;
    DialogAnswer answer(*picker, [&](cIconInputDialog& dialog) {
        // Checked while the dialog runs, because Panel1 belongs to it only for that time; after
        // PickIcon it is back in the picker and hidden. titled starts as false, so a dialog that
        // never opened fails too.
        titled = dialog.windowTitle() == QStringLiteral("Liste des Icones")
            && dialog.bPasIcone->text() == QStringLiteral("Pas d'Icone  ")
            && dialog.Expansion->text() == QStringLiteral("Sélectionnez l'Icone associée")
            && picker->Panel1->isVisible() && picker->Panel1->parentWidget() == &dialog;
        if (row.clickPanel)
            ClickPanel(*picker, row.clickPanel);
        switch (row.press) {
        case Press::Ok: dialog.bOk->click(); break;
        case Press::NoIcon: dialog.bPasIcone->click(); break;
        case Press::Cancel: dialog.bCancel->click(); break;
        // Escape rejects a QDialog, which stands for closing it without pressing one of its
        // buttons.
        case Press::Close: QTest::keyClick(&dialog, Qt::Key_Escape); break;
        }
    });
    EXPECT_EQ(picker->PickIcon(row.preselect), row.answer);
    EXPECT_TRUE(answer.Shown);
    EXPECT_TRUE(titled);
    EXPECT_EQ(picker->ChosenIconName(), row.chosen);
    EXPECT_EQ(picker->Panel1->parentWidget(), picker.get()) << "the panel comes back";
    EXPECT_FALSE(picker->Panel1->isVisible());
}

// The first pick leaves icon 3 selected with the page starting at 3. Without a preselection, panel
// 5 is therefore icon 3 + 4 = 7. In the cancel row the page starts at 15 and the same panel
// selects icon 19, yet the chosen name is still that of icon 3.
INSTANTIATE_TEST_SUITE_P(
    Picks, IconPickerPick,
    ::testing::Values(PickRow{"OkOnThePreselectedIcon", IconFile(17), 0, Press::Ok, 1, IconFile(17)},
                      PickRow{"OkOnTheIconOfAButton", QString(), 5, Press::Ok, 1, IconFile(7)},
                      PickRow{"OkKeepsTheLastSelection", QStringLiteral("absente.png"), 0, Press::Ok, 1, IconFile(3)},
                      PickRow{"NoIconEmptiesTheName", IconFile(17), 0, Press::NoIcon, 1, QString()},
                      PickRow{"CancelKeepsTheName", IconFile(17), 5, Press::Cancel, 0, IconFile(3)},
                      PickRow{"ClosedKeepsTheName", IconFile(17), 0, Press::Close, 0, IconFile(3)}),
    [](const ::testing::TestParamInfo<PickRow>& info) { return std::string(info.param.name); });

TEST_F(IconPicker, OkWithNoIconSelectedAnswersZero)
{
    ServeIcons(5);
    auto picker = MakePicker();
    for (const QString& name : {QString(), QStringLiteral("absente.png")}) {
        // A new helper for each name, as one answers only a single dialog. Neither name is listed
        // and nothing was selected before, so OK has no icon to return and the answer is 0.
        DialogAnswer ok(*picker, [](cIconInputDialog& dialog) { dialog.bOk->click(); });
        EXPECT_EQ(picker->PickIcon(name), 0) << qPrintable(name);
        EXPECT_TRUE(ok.Shown);
        EXPECT_TRUE(picker->ChosenIconName().isEmpty());
    }
}

TEST_F(IconPicker, AnEmptyListShowsAnEmptyPanel)
{
    server.Set(kFolderPath + QStringLiteral("liste_img.txt"), QByteArray());
    auto picker = MakePicker();
    // An empty answer counts as a received list, unlike a failed request, so the dialog does open
    // and leaving without an icon is a valid choice with answer 1.
    ASSERT_TRUE(picker->ListReceived());
    EXPECT_EQ(picker->IconCount(), 0);
    DialogAnswer no(*picker, [](cIconInputDialog& dialog) { dialog.bPasIcone->click(); });
    EXPECT_EQ(picker->PickIcon(QStringLiteral("maison.png")), 1);
    EXPECT_TRUE(no.Shown);
}

// ---- Hostile answers stay in bounds

struct HostileListRow {
    const char* name;
    // A function rather than ready data, because the links and redirect targets need the server's
    // address, known only when the test runs.
    std::function<void(cIconServer&, const QString& folder)> serve;
    bool received;
    int links;
};

class IconPickerHostileList : public IconPicker, public ::testing::WithParamInterface<HostileListRow> {};

TEST_P(IconPickerHostileList, EndsBoundedWithoutWaiting)
{
    GetParam().serve(server, Folder());
    settings.SetAddress(Folder());
    TFWImage picker;
    QSignalSpy ended(&picker, &TFWImage::ListEnded);
    ASSERT_TRUE(ended.wait(kPatience));
    EXPECT_EQ(picker.ListReceived(), GetParam().received);
    EXPECT_EQ(picker.lb->count(), GetParam().links);
    // Not an exact count: an icon whose picture cannot be fetched is taken out, and these rows
    // serve no pictures, so the number may already have dropped below that of the links.
    EXPECT_LE(picker.IconCount(), GetParam().links);
    if (!GetParam().received) {
        DialogAnswer never(picker, [](cIconInputDialog& dialog) {
            ADD_FAILURE() << "no dialog without a list";
            dialog.reject();
        });
        EXPECT_EQ(picker.PickIcon(QString()), 0);
    }
    // Checked for each row, though only the redirect out of the folder could cause it. The target
    // must not even be requested, which is stricter than ignoring its content.
    EXPECT_EQ(server.RequestsOf(QStringLiteral("/ailleurs/liste_img.txt")), 0);
}

QByteArray Garbage(int size)
{
    QByteArray bytes(size, '\0');
    // A fixed starting value makes the bytes the same on each run, so a failure can be repeated.
    // The unsigned arithmetic wraps at 32 bits by definition, and the top byte is taken because
    // the low bits of such a generator repeat after short cycles.
    quint32 state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = char(state >> 24);
    }
    return bytes;
}

void ServeList(cIconServer& server, const cIconServer::Answer& answer)
{
    server.Set(kFolderPath + QStringLiteral("liste_img.txt"), answer);
}

// Without a length the receiver cannot refuse the answer from its header and has to stop while the
// data comes in, so the oversized rows are run both ways.
cIconServer::Answer Body(const QByteArray& body, bool withLength = true)
{
    cIconServer::Answer answer;
    answer.Body = body;
    answer.WithLength = withLength;
    return answer;
}

cIconServer::Answer Redirect(const QString& target)
{
    cIconServer::Answer answer;
    answer.Status = 302;
    answer.Location = target.toUtf8();
    return answer;
}

// ManyLinks is received and cut to 500 links, whereas the huge lists count as not received at all:
// an oversized answer is dropped whole and not used in part. NotFound sets nothing, so the request
// for the list fails.
INSTANTIATE_TEST_SUITE_P(
    Lists, IconPickerHostileList,
    ::testing::Values(
        HostileListRow{"ManyLinks",
                       [](cIconServer& server, const QString& folder) {
                           QByteArray list;
                           for (int i = 0; i < 4000; ++i)
                               list += (folder + QStringLiteral("i%1.png\n").arg(i)).toUtf8();
                           ServeList(server, Body(list));
                       },
                       true, 500},
        HostileListRow{"HugeWithItsLength",
                       [](cIconServer& server, const QString& folder) {
                           ServeList(server, Body((folder + QStringLiteral("i.png\n")).toUtf8().repeated(40000)));
                       },
                       false, 0},
        HostileListRow{"HugeWithoutLength",
                       [](cIconServer& server, const QString& folder) {
                           ServeList(server, Body((folder + QStringLiteral("i.png\n")).toUtf8().repeated(40000), false));
                       },
                       false, 0},
        HostileListRow{"Garbage",
                       [](cIconServer& server, const QString&) { ServeList(server, Body(Garbage(100000))); }, true, 0},
        HostileListRow{"NotFound", [](cIconServer&, const QString&) {}, false, 0},
        HostileListRow{"RedirectOutsideTheFolder",
                       [](cIconServer& server, const QString&) {
                           ServeList(server, Redirect(server.Address(QStringLiteral("/ailleurs/liste_img.txt"))));
                           // The forbidden target holds a link that would be accepted, so
                           // following the redirect would show up as a kept link as well as a
                           // request.
                           server.Set(QStringLiteral("/ailleurs/liste_img.txt"),
                                      server.Address(QStringLiteral("/icons/x.png")).toUtf8());
                       },
                       false, 0},
        HostileListRow{"RedirectInsideTheFolder",
                       [](cIconServer& server, const QString& folder) {
                           // The redirect stays below the folder and is followed. The two links
                           // lie directly in the configured folder, not in v2, and are kept, so
                           // links are measured against the configured address and not against
                           // where the list was finally found.
                           ServeList(server, Redirect(folder + QStringLiteral("v2/liste_img.txt")));
                           server.Set(kFolderPath + QStringLiteral("v2/liste_img.txt"),
                                      (folder + QStringLiteral("a.png ") + folder + QStringLiteral("b.png")).toUtf8());
                       },
                       true, 2},
        HostileListRow{"EndlessRedirects",
                       [](cIconServer& server, const QString& folder) {
                           // The list redirects to itself, so only a limit on redirects or on time
                           // can end the request.
                           ServeList(server, Redirect(folder + QStringLiteral("liste_img.txt")));
                       },
                       false, 0}),
    [](const ::testing::TestParamInfo<HostileListRow>& info) { return std::string(info.param.name); });

struct HostilePictureRow {
    const char* name;
    // Called inside the test, so the image is built only when its row runs.
    std::function<cIconServer::Answer()> picture;
    bool kept;
};

class IconPickerHostilePicture : public IconPicker, public ::testing::WithParamInterface<HostilePictureRow> {};

TEST_P(IconPickerHostilePicture, OnlySaneIconPicturesAreKept)
{
    ServeIcons(2);
    // Replaces the picture of icon 0 only. Icon 1 keeps a good one, so a count of 1 means that
    // just the bad icon was removed and the rest of the list still works.
    server.Set(kFolderPath + IconFile(0), GetParam().picture());
    auto picker = MakePicker(true);
    ASSERT_TRUE(picker->ListReceived());
    EXPECT_EQ(picker->IconCount(), GetParam().kept ? 2 : 1);
    EXPECT_EQ(ShownNames(*picker).contains(IconFile(0)), GetParam().kept);
}

// The picture is valid and within the size limits, so its format is the only ground for refusing
// it. The format is named in save because a buffer has no file name to derive it from.
QByteArray BmpIcon()
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return data;
}

// Heights 40 and 41 mark the limit on both sides. TooLarge is a valid small PNG followed by 300000
// zero bytes, so only the byte count can refuse it. Truncated keeps 60 bytes, enough for the PNG
// header with its width and height but not for the whole image, so the size alone does not reveal
// it.
INSTANTIATE_TEST_SUITE_P(
    Pictures, IconPickerHostilePicture,
    ::testing::Values(
        HostilePictureRow{"SmallPng", [] { return Body(PngIcon(32, 32, Qt::green)); }, true},
        HostilePictureRow{"FortyPixelsTall", [] { return Body(PngIcon(16, 40, Qt::green)); }, true},
        HostilePictureRow{"FortyOnePixelsTall", [] { return Body(PngIcon(16, 41, Qt::green)); }, false},
        HostilePictureRow{"TooWide", [] { return Body(GifIcon(2000, 20, Qt::green)); }, false},
        HostilePictureRow{"TooLarge", [] { return Body(PngIcon(32, 32, Qt::green) + QByteArray(300000, '\0')); }, false},
        HostilePictureRow{"TooLargeWithoutLength",
                          [] { return Body(PngIcon(32, 32, Qt::green) + QByteArray(300000, '\0'), false); }, false},
        HostilePictureRow{"NotAPicture", [] { return Body("<html>pas une image</html>"); }, false},
        HostilePictureRow{"OtherFormat", [] { return Body(BmpIcon()); }, false},
        HostilePictureRow{"Truncated", [] { return Body(PngIcon(32, 32, Qt::green).left(60)); }, false},
        HostilePictureRow{"Missing",
                          [] {
                              cIconServer::Answer answer;
                              answer.Status = 404;
                              return answer;
                          },
                          false}),
    [](const ::testing::TestParamInfo<HostilePictureRow>& info) { return std::string(info.param.name); });

} // namespace
