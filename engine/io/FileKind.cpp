// FileKind.cpp: the file format of a name, by its extension (case ignored).
#include "engine/io/FileFormats.h"

#include <QFileInfo>

namespace engine::io {

FileKind KindOfFile(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName.trimmed()).suffix();
    if (suffix.compare(QLatin1String("dxf"), Qt::CaseInsensitive) == 0)
        return FileKind::Dxf;
    if (suffix.compare(QLatin1String("dwg"), Qt::CaseInsensitive) == 0)
        return FileKind::Dwg;
    return FileKind::Native;
}

} // namespace engine::io
