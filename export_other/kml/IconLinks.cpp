// IconLinks.cpp: the icon folder setting and the links of the icon list.
#include "export_other/kml/IconLinks.h"

#include "platform/IniFile.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

int DefaultPort(const QUrl& url)
{
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

bool IsWebFolder(const QUrl& url)
{
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        && !url.host().isEmpty() && !url.hasQuery() && !url.hasFragment() && url.userInfo().isEmpty();
}

} // namespace

QString IconFolderSetting(const QString& settingsFolder)
{
    const platform::IniFile ini(settingsFolder + QStringLiteral("/Icones.ini"));
    QString address = ini.ReadString(QStringLiteral("ICONES"), QStringLiteral("Adresse"), QString());
    if (address.isEmpty())
        return QString();
    // The ending "/" makes the later prefix tests stop at a folder boundary: without it "/icons"
    // would also match "/iconsold/a.png".
    if (!address.endsWith(QLatin1Char('/')))
        address += QLatin1Char('/');
    if (!IsWebFolder(QUrl(address, QUrl::StrictMode)))
        return QString();
    return address;
}

bool InsideIconFolder(const QUrl& url, const QUrl& folder)
{
    return IsWebFolder(url) && url.scheme() == folder.scheme() && url.host() == folder.host()
        && DefaultPort(url) == DefaultPort(folder) && url.path().startsWith(folder.path());
}

QStringList IconLinks(const QString& text, const QString& folderAddress)
{
    QStringList links;
    const QUrl folder(folderAddress, QUrl::StrictMode);
    if (folderAddress.isEmpty() || !IsWebFolder(folder))
        return links;
    // A link ends at white space, a quote or an angle bracket, so the address inside href="..."
    // comes out without its quotes.
    static const QRegularExpression address(QStringLiteral("https?://[^\\s\"'<>]+"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression iconName(QStringLiteral("^[A-Za-z0-9._-]+\\.(png|gif|jpg)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QString folderPath = folder.path();
    for (auto match = address.globalMatch(text); match.hasNext() && links.size() < kIconMaxCount;) {
        const QUrl url(match.next().captured(0), QUrl::StrictMode);
        if (!IsWebFolder(url) || url.scheme() != folder.scheme() || url.host() != folder.host()
            || DefaultPort(url) != DefaultPort(folder))
            continue;
        const QString path = url.path();
        if (!path.startsWith(folderPath))
            continue;
        // With the folder path "/i/", "/i/a.png" leaves "a.png", which passes, while
        // "/i/sub/a.png" leaves "sub/a.png", refused because the pattern has no "/".
        const QString name = path.mid(folderPath.size());
        if (iconName.match(name).hasMatch())
            links << folderAddress + name;
    }
    return links;
}
