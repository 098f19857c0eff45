// DxfReaderFuzz.cpp: libFuzzer target of the DXF reader.
#include "FileReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return filefuzz::ReadOnce(&engine::io::ReadDxf, data, size);
}
