// FileProgress.cpp: raising the progress events of loads and saves.
#include "engine/io/FileProgress.h"

#include "engine/model/Events.h"

#include <algorithm>

namespace engine::io {

namespace {
// Progress values cross the interface as 32-bit integers.
int Clamp32(int64_t v)
{
    return int(std::clamp<int64_t>(v, 0, INT32_MAX));
}
} // namespace

void FileProgress::setMaximum(int64_t maximum)
{
    if (m_silent)
        return;
    m_maximum = std::max<int64_t>(maximum, 1);
    m_step = std::max<int64_t>(m_maximum / 100, 1);
    m_next = 0;
    RaiseFileProgress(m_drawing, 2, Clamp32(m_maximum));
}

void FileProgress::raisePosition(int64_t position)
{
    m_next = position + m_step;
    RaiseFileProgress(m_drawing, 3, Clamp32(std::min(position, m_maximum)));
}

} // namespace engine::io
