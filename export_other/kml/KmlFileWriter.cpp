/*
 * Writes each piece to the save file on the caller's thread and, when deflating is asked for,
 * queues it for a second thread that updates the checksum and the compressor. The calls go Take,
 * then Finish, then WriteArchive: Finish joins the thread, after which its results are read
 * without the lock.
 */
#include "export_other/kml/KmlFileWriter.h"

#include "drawing/common/Utilities.h"

#include <QDateTime>
#include <QFileInfo>

#include <zlib.h>

cKmlFileWriter::cKmlFileWriter(const QString& path, bool deflate) : file(path)
{
    written = ReplaceLinkAt(path) && file.open(QIODevice::WriteOnly);
    // Set before the thread starts, since Deflate continues from this value.
    crc = uint32_t(crc32(0L, Z_NULL, 0));
    if (written && deflate) {
        deflated = std::make_unique<cZipDeflate>();
        deflating = std::thread(&cKmlFileWriter::Deflate, this);
    }
}

cKmlFileWriter::~cKmlFileWriter()
{
    // The QSaveFile, never committed, removes what was written.
    StopDeflating();
}

void cKmlFileWriter::Take(QByteArray piece)
{
    if (!written || piece.isEmpty())
        return;
    // The size is taken here because the piece is moved into the queue below.
    written = file.write(piece) == piece.size();
    size += piece.size();
    if (!deflating.joinable())
        return;
    {
        const std::lock_guard<std::mutex> guard(lock);
        pieces.push_back(std::move(piece));
    }
    ready.notify_one();
}

void cKmlFileWriter::Deflate()
{
    for (;;) {
        QByteArray piece;
        {
            std::unique_lock<std::mutex> guard(lock);
            ready.wait(guard, [this] { return last || !pieces.empty(); });
            // Tested instead of last, so pieces still queued when the end is signalled are
            // deflated first: with two left, the loop runs twice more before it stops.
            if (pieces.empty())
                break;
            piece = std::move(pieces.front());
            pieces.pop_front();
        }
        // Done outside the lock, so Take can queue the next piece meanwhile.
        crc = uint32_t(crc32(crc, reinterpret_cast<const Bytef*>(piece.constData()), uInt(piece.size())));
        if (!deflated->Add(piece.constData(), piece.size()))
            break;
    }
    const bool finished = deflated->Finish();
    const std::lock_guard<std::mutex> guard(lock);
    deflateOk = finished;
}

void cKmlFileWriter::StopDeflating()
{
    if (deflating.joinable()) {
        {
            const std::lock_guard<std::mutex> guard(lock);
            last = true;
        }
        ready.notify_one();
        deflating.join();
    }
}

bool cKmlFileWriter::Finish()
{
    StopDeflating();
    if (file.isOpen()) {
        // A write that failed: the temporary file goes, the target stays.
        if (!written)
            file.cancelWriting();
        // After cancelWriting, commit discards the temporary file and returns false, so written
        // stays false for WriteArchive.
        written = file.commit();
    }
    return written;
}

bool cKmlFileWriter::WriteArchive(const QString& archive, const QString& member)
{
    if (!written || !deflated || !deflateOk)
        return false;
    return WriteZipOfOneMember(archive, member, QFileInfo(file.fileName()).lastModified(), crc, size,
                               deflated->Compressed());
}
