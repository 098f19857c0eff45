#pragma once
// FuzzScratch.h: what every fuzz target shares: a scratch folder of its own
// (HOME, TMPDIR and the XDG folders point into it; a work folder emptied
// after each input), a headless Qt application, and the write check of
// WriteGuard.h armed while one input is read. The first call of Scratch()
// makes it all; the folder goes when the process ends.
#include <QString>

#include <cstddef>
#include <cstdint>

namespace fuzzsupport {

struct Folders {
    QString root; // the scratch folder
    QString work; // emptied after each input
};

const Folders& Scratch();

// One input being read: arms the write check; its end disarms it and
// empties the work folder.
class Input {
public:
    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
};

// Removes what folder holds, the folder itself kept (made when missing):
// files one call each, a folder with what it holds.
void EmptyFolder(const QString& folder);

// Writes bytes to name (a plain name, or a relative path of plain names)
// inside folder (the work folder by default), making the folders it needs;
// answers the absolute path.
QString WriteWorkFile(const QString& name, const char* data, size_t size, const QString& folder = QString());
inline QString WriteWorkFile(const QString& name, const uint8_t* data, size_t size, const QString& folder = QString())
{
    return WriteWorkFile(name, reinterpret_cast<const char*>(data), size, folder);
}

} // namespace fuzzsupport
