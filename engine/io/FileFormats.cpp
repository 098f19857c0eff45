// FileFormats.cpp: choosing the format of a drawing file, reading it whole
// and writing it safely.
#include "engine/io/FileFormats.h"

#include "engine/io/DxfFormat.h"
#include "engine/io/FileProgress.h"
#include "engine/io/NativeFormat.h"

#include "engine/model/Drawing.h"
#include "engine/model/Engine.h"

#include <QFile>
#include <QSaveFile>

namespace engine::io {

namespace {

// Drawing files are read whole; anything larger is refused before any
// allocation.
constexpr qint64 kMaxFileSize = qint64(2) << 30;
// Writes go out in pieces so that the progress can move.
constexpr qint64 kWritePiece = qint64(1) << 20;

bool Fail(int code)
{
    TheEngine().setError(code);
    return false;
}

} // namespace

bool ReadDrawingFile(const QString& fileName, Drawing& target, Handle progressDrawing)
{
    TheEngine().setError(kErrorNone);
    if (fileName.trimmed().isEmpty())
        return Fail(kErrorArgument);
    const FileKind kind = KindOfFile(fileName);
    if (kind == FileKind::Dwg)
        return Fail(kErrorFormat);   // no DWG support on this platform
    QFile file(fileName);
    if (!file.exists())
        return Fail(kErrorFileNotFound);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileSize)
        return Fail(kErrorRead);
    FileProgress progress(progressDrawing, progressDrawing == 0);
    const QByteArray bytes = file.readAll();
    if (bytes.size() != file.size())
        return Fail(kErrorRead);
    file.close();
    if (kind == FileKind::Dxf)
        return ReadDxf(bytes.constData(), size_t(bytes.size()), target, &progress);
    return ReadNative(bytes.constData(), size_t(bytes.size()), target, &progress);
}

bool WriteDrawingFile(const Drawing& drawing, const QString& fileName, bool raiseProgress)
{
    TheEngine().setError(kErrorNone);
    if (fileName.trimmed().isEmpty())
        return Fail(kErrorArgument);
    const FileKind kind = KindOfFile(fileName);
    if (kind == FileKind::Dwg)
        return Fail(kErrorFormat);   // nothing is written
    FileProgress progress(drawing.handle(), !raiseProgress);
    // The whole file is made in memory first: the events raised while it is
    // written out cannot change what is being written.
    const QByteArray bytes = kind == FileKind::Dxf ? WriteDxf(drawing) : WriteNative(drawing);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return Fail(kErrorWrite);
    progress.setMaximum(bytes.size());
    for (qint64 at = 0; at < bytes.size(); at += kWritePiece) {
        const qint64 n = std::min(kWritePiece, qint64(bytes.size()) - at);
        if (file.write(bytes.constData() + at, n) != n) {
            file.cancelWriting();
            return Fail(kErrorWrite);
        }
        progress.advance(at + n);
    }
    if (!file.commit())
        return Fail(kErrorWrite);
    return true;
}

} // namespace engine::io
