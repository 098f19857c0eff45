// NothingExported.cpp: the words of an export run that has nothing to write.
#include "edigeo/NothingExported.h"

#include "drawing/common/Utilities.h"
#include "edigeo/Reader.h"

void SayNoClassSelected(cEDIGEO& reader)
{
    if (!reader.BatchRunning) {
        ShowInfo(kNoClassSelected);
        return;
    }
    if (reader.BatchWindow)
        reader.BatchWindow->AddReportLine(kNoClassSelected);
}
