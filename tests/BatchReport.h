#pragma once
// BatchReport.h: an export window driven as a batch runs it, its report
// lines written to a file.
#include "batch/BatchWindow.h"
#include "edigeo/Reader.h"

#include <QString>

namespace testfiles {

// The reader's batch window with its report begun at `path`, the reader
// running a batch; null when the report could not begin.
inline TFRecord* BeginBatchReport(cEDIGEO& reader, const QString& path)
{
    auto* batch = dynamic_cast<TFRecord*>(reader.BatchWindow.get());
    if (!batch || !batch->StartReport(path))
        return nullptr;
    reader.BatchRunning = 1;
    return batch;
}

} // namespace testfiles
