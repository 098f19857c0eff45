#pragma once
// EngineReaderFuzz.h: the body shared by the fuzz targets of the engine's
// drawing file readers (native drawings and DXF): the bytes are read into a
// fresh drawing; what a reader accepts is written again in both formats, so
// that odd but accepted content also goes through the writers.
#include "FuzzScratch.h"

#include "engine/io/DxfFormat.h"
#include "engine/io/NativeFormat.h"
#include "engine/model/Model.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace filefuzz {

using Reader = bool (*)(const char*, size_t, engine::Drawing&, engine::io::FileProgress*);

inline int ReadOnce(Reader read, const uint8_t* data, size_t size)
{
    using namespace engine;
    fuzzsupport::Input input;
    Drawing* d = Handles().adopt(std::make_unique<Drawing>());
    d->resetAsNew();
    if (read(reinterpret_cast<const char*>(data), size, *d, nullptr)) {
        (void)io::WriteNative(*d);
        (void)io::WriteDxf(*d);
    }
    Handles().destroy(d->handle());
    return 0;
}

} // namespace filefuzz
