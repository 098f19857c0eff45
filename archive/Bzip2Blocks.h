// Bzip2Blocks.h: decoding a bzip2 stream block by block on several threads.
//
// A bzip2 stream is a run of blocks, each compressed on its own and marked by
// a 48-bit magic at any bit position. Each block is copied out as a stream of
// its own (header, block, end mark with the block's CRC as the stream CRC)
// and decoded by libbz2, which checks every CRC; the decoded blocks joined
// are the stream's bytes. A stream of one block is decoded as it is. Anything unusual (no or several streams, a CRC
// that does not add up, a block libbz2 refuses, more output than allowed)
// answers false, and the caller decodes the file the ordinary way, which
// then tells what is wrong with it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarlib {

// Decodes the single bzip2 stream `packed` into `out`; false (out then
// unspecified) when the stream is not one this decoder takes whole or its
// output would exceed `limit` bytes.
bool DecodeBzip2Blocks(std::string_view packed, size_t limit, std::string& out);

} // namespace tarlib
