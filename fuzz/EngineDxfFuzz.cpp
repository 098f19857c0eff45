// EngineDxfFuzz.cpp: the engine's DXF reader.
#include "EngineReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return filefuzz::ReadOnce(&engine::io::ReadDxf, data, size);
}
