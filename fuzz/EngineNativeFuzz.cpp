// EngineNativeFuzz.cpp: the engine's native drawing reader.
#include "EngineReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return filefuzz::ReadOnce(&engine::io::ReadNative, data, size);
}
