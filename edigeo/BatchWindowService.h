#pragma once
// BatchWindowService.h: what the reader asks of the batch window (TFRecord,
// in batch/), which it creates at its construction and owns: the window
// lists every exchange the reader reads and takes the report lines of a
// batch run. The batch library installs the maker; without one the reader
// has no batch window and lists nothing.
#include <QString>

#include <memory>

class cEDIGEO;

class cBatchWindowService {
public:
    virtual ~cBatchWindowService() = default;
    // Appends an exchange path to the window's file list (lbFic).
    virtual void AddFile(const QString& path) = 0;
    // A line for the report of the batch entry being run; outside a run the
    // window writes nothing.
    virtual void AddReportLine(const QString& text) = 0;
};

// Makes the batch window of a reader (no owner; the reader deletes it).
using BatchWindowMaker = std::unique_ptr<cBatchWindowService> (*)(cEDIGEO& reader);

// Set by the batch library (InstallBatchWindow) before the reader exists.
inline BatchWindowMaker MakeBatchWindow = nullptr;
