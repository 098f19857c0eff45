#pragma once
// FileProgress.h: the file-progress events raised while a file is read or
// written.
//
// The entry points raise the start and the end of a load (mode 0) or a save
// (mode 1); in between, the readers and writers raise (2, maximum) once the
// amount of work is known and (3, position) as it goes, at most about a
// hundred times per file so that a callback that repaints stays cheap. A
// silent progress raises nothing (a save with flag 0).
#include "engine/model/Object.h"

#include <cstdint>

namespace engine::io {

class FileProgress {
public:
    // drawing: the handle the events name.
    explicit FileProgress(Handle drawing, bool silent = false) : m_drawing(drawing), m_silent(silent) {}
    FileProgress(const FileProgress&) = delete;
    FileProgress& operator=(const FileProgress&) = delete;

    void setMaximum(int64_t maximum);
    // Cheap when nothing is to be raised (one comparison).
    void advance(int64_t position)
    {
        if (position >= m_next)
            raisePosition(position);
    }

private:
    void raisePosition(int64_t position);
    Handle m_drawing;
    bool m_silent;
    int64_t m_maximum = 0;
    int64_t m_step = 1;
    int64_t m_next = INT64_MAX;
};

} // namespace engine::io
