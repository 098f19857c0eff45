// ArchiveFuzz.cpp: a .tar.bz2 sheet archive. Its members are listed and
// extracted through the archive access of the reader (cBZ2 over the
// archive library), each written into the work folder under the name the
// program makes from a name of the data; then the first .THF member is
// read as an exchange of the archive (mode from the input's size).
#include "EdigeoFuzz.h"

#include "drawing/common/Utilities.h"
#include "edigeo/Archive.h"

#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::ProgramInput input;
    const QString path = fuzzsupport::WriteWorkFile(QStringLiteral("sheet.tar.bz2"), data, size);
    QString header;
    {
        cBZ2 archive(path);
        const int count = archive.Count();
        const QString folder = fuzzsupport::Environment().work + QStringLiteral("/extract");
        for (int i = 0; i < count && i < 32; ++i) {
            const QString name = archive.MemberName(i);
            QByteArray bytes;
            if (!archive.ExtractToBytes(name, bytes))
                continue;
            QStringList lines;
            archive.ExtractToStrings(name, lines);
            const QString target = OutputFileName(folder, name, QString(), QStringLiteral("member"));
            if (!target.isEmpty()) {
                QDir().mkpath(folder);
                QFile file(target);
                if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    file.write(bytes);
            }
            if (header.isEmpty() && name.endsWith(QLatin1String(".THF"), Qt::CaseInsensitive))
                header = name;
        }
    }
    if (!header.isEmpty())
        edigeofuzz::ReadExchange(header, 1 + int(size % 3), path);
    return 0;
}
