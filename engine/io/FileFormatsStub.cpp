// FileFormatsStub.cpp: placeholder of the file readers and writers; every
// read and write fails until the file formats are in place.
#include "engine/io/FileFormats.h"

#include "engine/model/Engine.h"

namespace engine::io {

bool ReadDrawingFile(const QString&, Drawing&)
{
    TheEngine().setError(kErrorFormat);
    return false;
}

bool WriteDrawingFile(const Drawing&, const QString&)
{
    TheEngine().setError(kErrorFormat);
    return false;
}

QString ResolveFileName(const QString& given, QWidget*, bool)
{
    if (given == QLatin1String("<Dialog>") || given == QLatin1String("<Recent>"))
        return QString();
    return given;
}

void NoteRecentFile(const QString&) {}

} // namespace engine::io
