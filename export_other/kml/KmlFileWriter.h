#pragma once
// KmlFileWriter.h: cKmlFileWriter, the KML file of an export run written
// piece by piece while the document is made, and, for a KMZ, the same bytes
// deflated on a thread of its own as they come, with their CRC-32, so that
// the archive is ready as soon as the document is.
#include "export_other/kml/GKML.h"

#include <QByteArray>
#include <QFile>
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
    // Creates the file (a link there replaced by it); with deflate, the
    // bytes go through cZipDeflate too.
    cKmlFileWriter(const QString& path, bool deflate);
    ~cKmlFileWriter() override;
    cKmlFileWriter(const cKmlFileWriter&) = delete;
    cKmlFileWriter& operator=(const cKmlFileWriter&) = delete;

    void Take(QByteArray piece) override;
    // Closes the file: true when it was created and written whole.
    bool Finish();
    // After Finish, the ZIP archive of the deflated bytes as the one member
    // named, dated by the file: false when deflating or writing failed.
    bool WriteArchive(const QString& archive, const QString& member);

private:
    void Deflate();

    QFile file;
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
