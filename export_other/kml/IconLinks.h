#pragma once
// IconLinks.h: what the KML icon picker takes from outside: the icon folder's
// address (a setting) and the icon links of the folder's list file, with the
// bounds every fetch of the picker keeps.
#include <QString>
#include <QStringList>

class QUrl;

// Every request of the picker ends after this time, answered or not.
inline constexpr int kIconTransferTimeoutMs = 5000;
// Larger answers are abandoned: the list, and each picture.
inline constexpr qint64 kIconListMaxBytes = 256 * 1024;
inline constexpr qint64 kIconPictureMaxBytes = 256 * 1024;
// Links of the list beyond this count are ignored.
inline constexpr int kIconMaxCount = 500;
// Redirections followed for one request, each inside the icon folder.
inline constexpr int kIconMaxRedirects = 5;

// The icon folder's address: key "Adresse" of section [ICONES] of the file
// Icones.ini in settingsFolder, with "/" added when it does not end with one.
// Empty (no request is ever made) when the file, the key or the value is
// missing, or when the value is no absolute http or https address with a host
// and without query, fragment or user name.
QString IconFolderSetting(const QString& settingsFolder);

// The icon links of a list file's text, in text order, at most kIconMaxCount:
// absolute http:// or https:// addresses found anywhere in the text (in
// href="…" attributes or as bare words) that lie directly in the folder
// (same scheme, host and port; the folder's path followed by one name
// matching [A-Za-z0-9._-]+ and ending in .png, .gif or .jpg, any case; no
// query or fragment). Each link comes back as folderAddress + name.
QStringList IconLinks(const QString& text, const QString& folderAddress);

// Whether url lies under the folder: same scheme, host and port, its path
// beginning with the folder's path, no user name. Redirections are followed
// only to such addresses.
bool InsideIconFolder(const QUrl& url, const QUrl& folder);
