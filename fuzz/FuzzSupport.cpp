// FuzzSupport.cpp: see FuzzSupport.h.
#include "FuzzSupport.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "drawing/document/EventHandlers.h"
#include "drawing/document/WorkspaceServices.h"
#include "drawing/document/XRefs.h"
#include "edigeo/ObjectClasses.h"
#include "edigeo/ReadFeedback.h"
#include "edigeo/Reader.h"
#include "platform/Folders.h"
#include "platform/ProgramDir.h"
#include "platform/ScriptedFileDialogs.h"
#include "platform/ScriptedMessages.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QWidget>

#include <cstdlib>
#include <memory>

namespace fuzzsupport {
namespace {

// Copies a folder's files and sub-folders into target.
void CopyFolder(const QString& source, const QString& target)
{
    QDir().mkpath(target);
    QDirIterator it(source, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString to = target + u'/' + QDir(source).relativeFilePath(path);
        if (it.fileInfo().isDir()) {
            QDir().mkpath(to);
            continue;
        }
        // Bytes read and written: Qt's copy waits for the disk on every
        // file, at every start of a process (the fuzzer's fork mode starts
        // many).
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            const QFileInfo target(to);
            WriteWorkFile(target.fileName(), bytes.constData(), size_t(bytes.size()), target.absolutePath());
        }
    }
}

struct State {
    bool ready = false;
    std::unique_ptr<platform::ScriptedMessages> messages;
    std::unique_ptr<platform::ScriptedFileDialogs> dialogs;
    // The drawing document of FreshDocument.
    std::unique_ptr<QWidget> parent;
    std::unique_ptr<cV> document;
    std::unique_ptr<cXRef> xrefs;
    cEventHandlerList handlers;
    // The reader of FreshReader, and the number of rows of its table as read.
    std::unique_ptr<cEDIGEO> reader;
    size_t tableRows = 0;
};

State& TheState()
{
    static State state;
    return state;
}

// At exit, before the engine's own statics go: the document and its window
// first, then the engine, as the program closes them.
void CloseDocument()
{
    State& s = TheState();
    s.reader.reset();
    V = nullptr;
    s.document.reset();
    s.parent.reset();
    XRefs = nullptr;
    s.xrefs.reset();
    WorkspaceServices = stWorkspaceServices();
    lcUninitialize(0);
    UnloadCadEngine();
}

// A reading that reports nothing and is never cancelled.
class Silent : public cReadFeedback {};

} // namespace

const Folders& Environment()
{
    const Folders& folders = Scratch();
    State& s = TheState();
    if (s.ready)
        return folders;
    s.ready = true;
    s.messages = std::make_unique<platform::ScriptedMessages>();
    s.dialogs = std::make_unique<platform::ScriptedFileDialogs>();
    const QString program = QStringLiteral(VELQUEN_FUZZ_PROGRAM_DIR);
    platform::SetProgramDirOverride(program);
    platform::SetDocumentsFolderOverride(folders.root + QStringLiteral("/home"));
    SettingsFolder = folders.root + QStringLiteral("/general");
    ModelsFolder = folders.root + QStringLiteral("/Modeles");
    TempFolder = folders.root + QStringLiteral("/Temp");
    CopyFolder(program + QStringLiteral("/general"), SettingsFolder);
    QDir().mkpath(ModelsFolder);
    QDir().mkpath(TempFolder);
    return folders;
}

ProgramInput::ProgramInput()
{
    Environment();
}

ProgramInput::~ProgramInput()
{
    TheState().messages->Clear();
}

void FreshDocument()
{
    State& s = TheState();
    Environment();
    if (!s.document) {
        if (LoadCadEngine() != 1)
            abort();
        lcPropPutStr(0, LC_PROP_G_PROGRAM_FOLDER, QStringLiteral(VELQUEN_FUZZ_PROGRAM_DIR "/"));
        lcInitialize();
        WorkspaceServices = stWorkspaceServices();
        WorkspaceServices.Handlers = &s.handlers;
        s.xrefs = std::make_unique<cXRef>();
        XRefs = s.xrefs.get();
        s.parent = std::make_unique<QWidget>();
        s.parent->resize(400, 300);
        s.document = std::make_unique<cV>(s.parent.get());
        V = s.document.get();
        if (!s.document->CreateWindowAndDrawing(s.parent.get(), 0, 0, 400, 300, 0))
            abort();
        atexit(CloseDocument);
        return;
    }
    V = s.document.get();
    s.document->NewDrawing(QString());
}

cEDIGEO& FreshReader()
{
    State& s = TheState();
    Environment();
    if (!s.reader) {
        s.reader = std::make_unique<cEDIGEO>();
        s.reader->ReadNomenclature(QStringLiteral(VELQUEN_FUZZ_PROGRAM_DIR));
        if (s.reader->Classes.ReadDlx() <= 0)
            abort();
        s.tableRows = s.reader->Classes.Rows.size();
        // The reader goes before the engine at exit (CloseDocument), or with
        // the process when no drawing was ever made.
        if (!s.document)
            atexit([] { TheState().reader.reset(); });
        return *s.reader;
    }
    cEDIGEO& reader = *s.reader;
    const bool wroteFiles = reader.GetMode() == 2 || reader.GetMode() == 3;
    // The frame's members other than the input's are parsed once.
    reader.ResetKeepingModel();
    // A reading adds a row for each class the table lacks and gives the
    // rows the layers of its drawing: the next input finds the table as read.
    std::vector<std::unique_ptr<cDefinition>>& rows = reader.Classes.Rows;
    if (rows.size() > s.tableRows)
        rows.resize(s.tableRows);
    for (const std::unique_ptr<cDefinition>& row : rows) {
        row->Layer = 0;
        row->LayerId = 0;
    }
    if (wroteFiles) {
        // The class files are all the temporary folder holds here: it is
        // emptied as the work folder is, without the listing and sorting of
        // the program's purge (the reset above forgot the kept objects).
        EmptyFolder(TempFolder);
        reader.TmpObjectsWithoutGeometry = 0;
    }
    return reader;
}

void ReadExchanges(cEDIGEO& reader)
{
    Silent silent;
    reader.Feedback = &silent;
    reader.ReadLots(0);
    reader.Feedback = nullptr;
}

} // namespace fuzzsupport
