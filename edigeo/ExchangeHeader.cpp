// ExchangeHeader.cpp: the header pass over a .THF file, the member file
// names it gives and the reading of the whole exchange.
#include "edigeo/ExchangeHeader.h"

#include "edigeo/Archive.h"
#include "edigeo/ReadFeedback.h"
#include "edigeo/Reader.h"
#include "edigeo/RecordLine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <cstring>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace {

// A part of a member name that cannot leave the exchange's folder or
// archive: no separator, no "..", no control character.
bool SafeNamePart(const QString& part)
{
    if (part.contains(u'/') || part.contains(u'\\') || part.contains(QLatin1String("..")))
        return false;
    for (QChar c : part)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

// What one look at a path tells: whether something is there under that
// name (a link counted as what it leads to) and whether it is a link.
struct EntryLook {
    bool exists = false;
    bool link = false;
};

EntryLook LookAt(const QString& path)
{
    EntryLook look;
    if (path.isEmpty() || path.contains(QChar(0)))
        return look;
    const QByteArray local = QFile::encodeName(path);
    struct stat status {};
    if (::lstat(local.constData(), &status) != 0)
        return look;
    look.link = S_ISLNK(status.st_mode);
    look.exists = !look.link || ::stat(local.constData(), &status) == 0;
    return look;
}

// Whether a path goes through "..", where the folder reached may lie
// elsewhere than the one its text names (past a link).
bool ThroughParent(const QString& path)
{
    return path == QLatin1String("..") || path.startsWith(QLatin1String("../")) || path.contains(QLatin1String("/../"))
           || path.endsWith(QLatin1String("/.."));
}

} // namespace

cTHF::cTHF(cEDIGEO& reader) : Reader(reader) {}

void cTHF::Clear()
{
    RID.clear();
    LON.clear();
    for (QString* field : {&GNN, &GNI, &GON, &GOI, &QAN, &QAI, &DIN, &DII, &SCN, &SCI})
        field->clear();
    GDN.clear();
    GDI.clear();
    Entities.Clear();
}

void cTHF::Forget(LcHandle entity)
{
    for (int32_t at = Entities.IndexOf(entity); at >= 0; at = Entities.IndexOf(entity))
        Entities.Delete(at);
}

void cTHF::HeaderRecord(const QString& code, const QString& value, bool setSuffix)
{
    struct Field {
        const char* code;
        QString cTHF::*field;
    };
    static const Field fields[] = {
        {"RID", &cTHF::RID}, {"GNN", &cTHF::GNN}, {"GNI", &cTHF::GNI}, {"GON", &cTHF::GON},
        {"GOI", &cTHF::GOI}, {"QAN", &cTHF::QAN}, {"QAI", &cTHF::QAI}, {"DIN", &cTHF::DIN},
        {"DII", &cTHF::DII}, {"SCN", &cTHF::SCN}, {"SCI", &cTHF::SCI}};
    for (const Field& f : fields)
        if (code == QLatin1String(f.code)) {
            this->*f.field = value;
            return;
        }
    if (code == QLatin1String("GDN")) {
        GDN.append(value);
    } else if (code == QLatin1String("GDI")) {
        GDI.append(value);
    } else if (code == QLatin1String("LON")) {
        LON = value;
        if (setSuffix)
            Reader.LonSuffix = value.mid(4, 2);
    }
}

bool cTHF::MemberFile(const QString& part, const QString& extension, QString& file)
{
    return MemberFileOf(Path, ArchiveName, part, extension, file);
}

bool cTHF::MemberFileOf(const QString& headerPath, const QString& archive, const QString& part,
                        const QString& extension, QString& file)
{
    const QString name = LON + part + extension;
    if (!SafeNamePart(LON) || !SafeNamePart(part)) {
        Problems.append(QStringLiteral("Nom de fichier refusé : ") + name);
        return false;
    }
    if (!archive.isEmpty()) {
        file = name;
        return true;
    }
    HeaderFolders& folders = FoldersOf(headerPath);
    const QString& folder = folders.folder;
    file = QDir::cleanPath(folder + u'/' + name);
    // Asked whether it is a link first: for anything else that one look
    // also tells whether it exists.
    EntryLook member = LookAt(file);
    if (!member.exists) {
        // Names in the header and on disk may differ in case only (files
        // copied from a system that ignores it): a single such file is taken.
        QString match;
        int matches = 0;
        if (!folders.listed) {
            // In the folder's own order: one match alone is taken, so no
            // order is needed. The kind of an entry is looked at only when
            // its name matches.
            ListFolder(folder, folders.files);
            folders.listed = true;
        }
        for (const HeaderFolders::Entry& entry : folders.files)
            if (entry.name.compare(name, Qt::CaseInsensitive) == 0
                && !(entry.mayBeFolder && QFileInfo(folder + u'/' + entry.name).isDir())) {
                match = entry.name;
                ++matches;
            }
        if (matches == 1) {
            file = folder + u'/' + match;
            member = LookAt(file);
        }
    }
    // A member present as a link elsewhere is refused as well: the exchange
    // is read from its folder only.
    const qsizetype slash = file.lastIndexOf(u'/');
    if (QStringView(file).left(qMax<qsizetype>(slash, 1)) != folder) {
        Problems.append(QStringLiteral("Nom de fichier refusé : ") + name);
        return false;
    }
    if (!member.exists || (!member.link && folders.plainHeader))
        return true;
    if (!folders.resolved) {
        folders.realFolder = QFileInfo(folder).canonicalFilePath();
        folders.realHeaderFolder = QFileInfo(headerPath).canonicalPath();
        folders.resolved = true;
    }
    // A member that is no link lies in the real folder of its folder; only
    // a link needs its own target resolved.
    QString realFolder = folders.realFolder;
    if (member.link || realFolder.isEmpty()) {
        const QString target = QFileInfo(file).canonicalFilePath();
        realFolder = target.isEmpty() ? QString() : QFileInfo(target).absolutePath();
    }
    if (realFolder.isEmpty() || realFolder != folders.realHeaderFolder) {
        Problems.append(QStringLiteral("Nom de fichier refusé : ") + name);
        return false;
    }
    return true;
}

void cTHF::ListFolder(const QString& folder, std::vector<HeaderFolders::Entry>& entries)
{
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0 || entry->d_type == DT_DIR)
            continue;
        entries.push_back({QFile::decodeName(entry->d_name), entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN});
    }
    ::closedir(dir);
}

cTHF::HeaderFolders& cTHF::FoldersOf(const QString& headerPath)
{
    if (Folders.headerPath != headerPath || headerPath.isEmpty()) {
        const QFileInfo header(headerPath);
        Folders = HeaderFolders();
        Folders.headerPath = headerPath;
        Folders.folder = QDir::cleanPath(header.absolutePath());
        const EntryLook look = LookAt(headerPath);
        Folders.plainHeader = look.exists && !look.link && !ThroughParent(headerPath);
    }
    return Folders;
}

bool cTHF::MemberFound(const QString& file)
{
    const QString name = file.mid(file.lastIndexOf(u'/') + 1);
    if (!ArchiveName.isEmpty()) {
        if (Ligne.Found)
            return true;
        Problems.append(QStringLiteral("Fichier absent : ") + name);
        return false;
    }
    const QByteArray local = QFile::encodeName(file);
    struct stat status {};
    if (::stat(local.constData(), &status) != 0) {
        Problems.append(QStringLiteral("Fichier absent : ") + name);
        return false;
    }
    if (!S_ISREG(status.st_mode) || ::access(local.constData(), R_OK) != 0) {
        Problems.append(QStringLiteral("Fichier illisible : ") + name);
        return false;
    }
    return true;
}

int cTHF::Read(const QString& path, int showProgress)
{
    if (Reader.ValidateOnly)
        showProgress = 0;
    Reader.ShowProgress = showProgress;
    cReadFeedback* feedback = showProgress ? Reader.Feedback : nullptr;
    if (feedback)
        feedback->ShowProgress(true);
    Reader.PlanText.clear();
    Reader.LonSuffix.clear();
    Problems.clear();
    SystemNote.clear();
    if (Reader.CurrentArchive.isEmpty() && !QFileInfo::exists(path))
        return -1;
    ArchiveName = Reader.CurrentArchive;
    if (Reader.ValidateOnly) {
        // Nothing is read while a model is being edited; the caller learns
        // why the exchange stays empty.
        Problems.append(QStringLiteral("Lecture ignorée pendant la modification d'un modèle : ") + path);
        if (Reader.Feedback)
            Reader.Feedback->Warning(Problems.last());
        return 1;
    }

    Reader.CurrentHeader = this;
    Folders = HeaderFolders();
    Ligne.Open(path, Reader.CurrentArchive);
    Path = path;
    Clear();
    if (feedback)
        feedback->SetRange(0, 5);
    while (Ligne.EndFlag == 0) {
        Ligne.NextRecord();
        HeaderRecord(Ligne.Code, Ligne.Value, true);
    }
    // A header missing from its archive names no member: none is looked for.
    const bool headerFound = ArchiveName.isEmpty() || Ligne.Found;
    if (!headerFound)
        Problems.append(Ligne.Archive().GetArchiveName().isEmpty()
                            ? QStringLiteral("Archive non reconnue : ") + ArchiveName
                            : QStringLiteral("Fichier absent : ") + path);

    // Each member is read even when it is missing (its reader then reads
    // nothing, as an empty member); what was missing is told afterwards.
    const auto member = [&](const QString& part, const char* extension, auto&& read) {
        QString file;
        if (!headerFound || !MemberFile(part, QString::fromLatin1(extension), file))
            return;
        read(file);
        MemberFound(file);
    };
    member(DIN, ".DIC", [&](const QString& file) { Reader.ReadDictionaryMember(file); });
    member(SCN, ".SCD", [&](const QString& file) {
        Reader.ReadModelMember(file);
        Reader.Model.First();
    });
    const QString heldSystem = Reader.DataSystem;
    // The data's system is that of what the drawing (or the class files)
    // holds: an exchange that gives no object, however its reading ends,
    // leaves the system as it found it, and only one that gives objects
    // makes its system the one later exchanges are converted into.
    const int graphicsBefore = Reader.GraphicsCreated;
    const int recordsBefore = Reader.RecordsRead;
    const auto settleSystem = qScopeGuard([&] {
        if (!Reader.GaveObjects(graphicsBefore, recordsBefore))
            Reader.DataSystem = heldSystem;
        else if (Reader.Mode >= 1 && Reader.Mode <= 3)
            Reader.SystemHeld = 1;
    });
    Reader.SettleModel();
    member(GON, ".GEO", [&](const QString& file) { Reader.ReadGeo(file); });
    // The general and quality members are not read, yet an exchange that
    // lacks one the header names is not whole: it is told as the others.
    const std::pair<const QString*, QString> unread[] = {{&GNN, QStringLiteral(".GEN")},
                                                          {&QAN, QStringLiteral(".QAL")}};
    for (const auto& [part, extension] : unread) {
        QString file;
        if (!headerFound || part->isEmpty() || !MemberFile(*part, extension, file))
            continue;
        if (ArchiveName.isEmpty())
            MemberFound(file);
        else if (!Ligne.Archive().FindMember(file))
            Problems.append(QStringLiteral("Fichier absent : ") + file);
    }
    Reader.Vectors.Clear();
    // An exchange in another system than the data read before it is either
    // converted into theirs or not read.
    const int systemChange = headerFound ? Reader.CheckExchangeSystem(heldSystem, *this) : 0;
    if (systemChange < 0) {
        Reader.CurrentArchive.clear();
        return -1;
    }

    const auto countsLabel = [&] {
        return QString::number(Reader.RecordsRead) + QStringLiteral(" Objets lus ")
               + QString::number(Reader.GraphicsCreated) + QStringLiteral(" Graphiques ");
    };
    for (int k = 0; k < GDN.size() && !GDN.at(k).isEmpty(); ++k) {
        const QString identifier = k < GDI.size() ? GDI.at(k) : QString();
        member(GDN.at(k), ".VEC", [&](const QString& file) {
            if (feedback)
                feedback->SetLabel(1, QStringLiteral("Lecture : ") + QFileInfo(file).fileName());
            const int before = int(Reader.Vectors.Features.size());
            const int after = Reader.Vectors.ReadVec(file, identifier);
            if (after > before)
                Reader.RecordsRead += after - before;
        });
        if (feedback) {
            feedback->SetLabel(2, countsLabel());
            if (feedback->Cancelled())
                return 0;
        }
    }
    if (!Problems.isEmpty() && Reader.Feedback)
        Reader.Feedback->Warning(QStringLiteral("Fichiers non lus de l'échange ") + path
                                 + QStringLiteral(" :\n") + Problems.join(u'\n'));

    if (feedback)
        feedback->SetLabel(1, QStringLiteral("Liens ..."));
    Reader.Vectors.ResolveLinks();
    if (feedback && feedback->Cancelled())
        return 0;

    // With the links, which give texts and symbols their points: the
    // lengths they hold are converted where they stand.
    if (systemChange > 0) {
        const bool converted = Reader.ConvertStore(*this);
        if (Reader.Feedback && converted)
            Reader.Feedback->Warning(SystemNote);
        if (!converted) {
            Reader.Vectors.Clear();
            Reader.CurrentArchive.clear();
            return -1;
        }
    }
    if (feedback) {
        feedback->SetLabel(1, QStringLiteral("Création graphique"));
        if (feedback->Cancelled())
            return 0;
    }
    Reader.Classes.CreateLayers();
    // Mode 0 (no reading mode chosen yet) neither draws nor writes files.
    if (Reader.Mode == 1)
        Reader.GraphicsCreated += Reader.Vectors.CreateEntities();
    else if (Reader.Mode == 2 || Reader.Mode == 3)
        Reader.Vectors.WriteTmpFiles();
    if (feedback)
        feedback->SetLabel(2, countsLabel());
    if (Reader.Feedback)
        Reader.Feedback->StoreReady(*this, Reader.Vectors);
    Reader.RemoveDuplicates();
    Reader.ZoomExtents();
    Reader.Vectors.Clear();
    Reader.CurrentArchive.clear();
    return 0;
}

int cTHF::Describe(const QString& path, QStringList& lines)
{
    Reader.ShowProgress = 0;
    lines.append(path);
    if (!QFileInfo::exists(path) && ArchiveName.isEmpty()) {
        lines.append(QStringLiteral("Fichier inconnu"));
        return -1;
    }
    Reader.CurrentArchive = ArchiveName;
    Ligne.Open(path, Reader.CurrentArchive);
    if (Reader.Feedback)
        Reader.Feedback->SetRange(0, 5);
    while (Ligne.EndFlag == 0) {
        Ligne.NextRecord();
        const QString& code = Ligne.Code;
        const QString& value = Ligne.Value;
        if (code == QLatin1String("AUT"))
            lines.append(QStringLiteral("Auteur  : ") + value);
        else if (code == QLatin1String("VER"))
            lines.append(QStringLiteral("Version : ") + value);
        else if (code == QLatin1String("TRL"))
            lines.append(QStringLiteral("Nom     : ") + value);
        else if (code == QLatin1String("TDA"))
            lines.append(QStringLiteral("Date    : ") + value.mid(6, 2) + u'/' + value.mid(4, 2)
                         + u'/' + value.left(4));
        else if (code == QLatin1String("INF"))
            lines.append(QStringLiteral("Info    : ") + value);
        else
            HeaderRecord(code, value, false);
    }
    lines.append(QStringLiteral("Département : ") + Reader.DepartementCode
                 + QStringLiteral("  Commune :") + Reader.CommuneText
                 + QStringLiteral(" Section     : ") + Reader.SectionText);
    return 1;
}

int cTHF::ReadModel(const QString& path, int showProgress)
{
    if (Reader.ValidateOnly)
        showProgress = 0;
    Reader.ShowProgress = showProgress;
    cReadFeedback* feedback = showProgress ? Reader.Feedback : nullptr;
    if (Reader.Feedback)
        Reader.Feedback->ShowProgress(showProgress != 0);
    // An archive member (the reader's current archive set) is no file here,
    // whatever the working folder holds.
    if (!Reader.CurrentArchive.isEmpty() || !QFileInfo(path).isFile()) {
        if (Reader.Feedback)
            Reader.Feedback->ShowProgress(false);
        return -1;
    }
    if (Reader.ValidateOnly)
        return 1;
    Problems.clear();
    Clear();
    Folders = HeaderFolders();
    if (feedback)
        feedback->SetRange(0, 5);
    Ligne.Open(path, QString());
    while (Ligne.EndFlag == 0) {
        Ligne.NextRecord();
        HeaderRecord(Ligne.Code, Ligne.Value, false);
    }
    QString file;
    if (MemberFileOf(path, QString(), DIN, QStringLiteral(".DIC"), file))
        Reader.Dictionary.Read(file);
    if (MemberFileOf(path, QString(), SCN, QStringLiteral(".SCD"), file))
        Reader.Model.Read(file);
    for (cSCD* entry = Reader.Model.First(); entry; entry = Reader.Model.Next())
        Reader.Classes.AddModelClasses(entry);
    Reader.Model.First();
    if (Reader.Feedback)
        Reader.Feedback->ShowProgress(false);
    return 1;
}
