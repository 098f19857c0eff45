#pragma once
// KmlFileWriter.h: cKmlFileWriter, the KML file of an export run written
// piece by piece while the document is made, and, for a KMZ, the same bytes
// deflated on a thread of its own as they come, with their CRC-32, so that
// the archive is ready as soon as the document is. The pieces go to a
// temporary file beside the target, which takes the target's name only once
// it is whole: a run that fails or stops half-way leaves no part of a
// document behind, and a former file stays as it was.
#include "export_other/kml/GKML.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

class cZipDeflate;

class cKmlFileWriter : public cKmlSink {
public:
    // Starts the file (a link at path is replaced by it, never written
    // through); with deflate, the bytes go through cZipDeflate too.
    cKmlFileWriter(const QString& path, bool deflate);
    // Without Finish, the temporary file is removed and path left as it was.
    ~cKmlFileWriter() override;
    cKmlFileWriter(const cKmlFileWriter&) = delete;
    cKmlFileWriter& operator=(const cKmlFileWriter&) = delete;

    void Take(QByteArray piece) override;
    // Closes the file and gives it its name: true when it was created and
    // written whole (else nothing is left of it).
    bool Finish();
    // After Finish, the ZIP archive of the deflated bytes as the one member
    // named, dated by the file: false when deflating or writing failed.
    bool WriteArchive(const QString& archive, const QString& member);

private:
    void Deflate();
    void StopDeflating();

    QSaveFile file;
    bool written = false;
    qint64 size = 0;
    uint32_t crc = 0; // of the bytes deflated, kept by the deflating thread
    std::unique_ptr<cZipDeflate> deflated;
    // The pieces the deflating thread has still to take, and the end.
    std::mutex lock;
    std::condition_variable ready;
    std::deque<QByteArray> pieces;
    bool last = false;
    bool deflateOk = true;
    std::thread deflating;
};
