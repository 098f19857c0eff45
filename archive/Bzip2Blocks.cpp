// Bzip2Blocks.cpp: a bzip2 stream decoded block by block on several threads.
#include "archive/Bzip2Blocks.h"

#include <bzlib.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>
#include <thread>
#include <type_traits>
#include <vector>

namespace tarlib {

namespace {

constexpr uint64_t kBlockMagic = 0x314159265359ull;
constexpr uint64_t kEndMagic = 0x177245385090ull;
constexpr uint64_t kMagicMask = (1ull << 48) - 1;
constexpr size_t kHeaderBits = 32; // "BZh" and the level digit
constexpr unsigned kMostThreads = 8;

// Bits of the packed stream, the first bit the high bit of byte 0.
class BitReader {
public:
    explicit BitReader(std::string_view bytes) : bytes_(bytes) {}
    unsigned Byte(size_t q) const { return q < bytes_.size() ? static_cast<unsigned char>(bytes_[q]) : 0u; }
    // The 8 bits from bit position `bit`.
    unsigned Eight(size_t bit) const
    {
        const size_t q = bit >> 3;
        const unsigned k = unsigned(bit & 7);
        return k == 0 ? Byte(q) : ((Byte(q) << k) | (Byte(q + 1) >> (8 - k))) & 0xFFu;
    }
    // `count` bits (at most 32) from bit position `bit`, as a number.
    uint32_t Bits(size_t bit, unsigned count) const
    {
        uint32_t value = 0;
        for (unsigned i = 0; i < count; ++i) {
            const size_t at = bit + i;
            value = (value << 1) | ((Byte(at >> 3) >> (7 - (at & 7))) & 1u);
        }
        return value;
    }

private:
    std::string_view bytes_;
};

class BitWriter {
public:
    void Put(uint64_t value, unsigned count) // count <= 56
    {
        acc_ = (acc_ << count) | (value & ((1ull << count) - 1));
        held_ += count;
        while (held_ >= 8) {
            held_ -= 8;
            out.push_back(char((acc_ >> held_) & 0xFFu));
        }
        acc_ &= (1ull << held_) - 1;
    }
    void Finish()
    {
        if (held_ > 0)
            out.push_back(char((acc_ << (8 - held_)) & 0xFFu));
        held_ = 0;
        acc_ = 0;
    }
    std::string out;

private:
    uint64_t acc_ = 0;
    unsigned held_ = 0;
};

struct Block {
    size_t start = 0; // bit position of its magic
    size_t end = 0;   // bit position of the next magic
    uint32_t crc = 0;
};

// Every position of a block or end magic after the header, in order.
void FindMagics(std::string_view packed, std::vector<size_t>& blocks, std::vector<size_t>& ends)
{
    // Whatever its bit position, a magic ending in the last byte read holds
    // the byte two before it whole: only 16 values of that byte (8 positions,
    // 2 magics) are worth the full comparison.
    bool worth[256] = {};
    for (int s = 0; s < 8; ++s)
        for (const uint64_t magic : {kBlockMagic, kEndMagic})
            worth[(magic >> (16 - s)) & 0xFFu] = true;
    uint64_t window = 0;
    for (size_t j = 0; j < packed.size(); ++j) {
        window = (window << 8) | static_cast<unsigned char>(packed[j]);
        if (j < 5 || !worth[(window >> 16) & 0xFFu])
            continue;
        for (int s = 7; s >= 0; --s) {
            const size_t last = (j + 1) * 8 - size_t(s);
            if (last < kHeaderBits + 48)
                continue;
            const uint64_t value = (window >> s) & kMagicMask;
            if (value == kBlockMagic)
                blocks.push_back(last - 48);
            else if (value == kEndMagic)
                ends.push_back(last - 48);
        }
    }
}

// The decoding threads' memory (the decoder's tables, a few MB a block, and
// the block's output) is mapped while it is used and given back to the
// system once freed. The allocator keeps what a thread frees in a heap of
// that thread's own and does not give it back: a process that reads
// archives for hours would keep the pages of its largest blocks in the
// heap of every thread that ever decoded one.
void* MapBytes(size_t bytes)
{
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

template <class T>
struct MappedAllocator {
    using value_type = T;
    MappedAllocator() = default;
    template <class U>
    MappedAllocator(const MappedAllocator<U>&)
    {
    }
    T* allocate(size_t n)
    {
        void* p = MapBytes(n * sizeof(T));
        if (!p)
            throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t n) { munmap(p, n * sizeof(T)); }
    bool operator==(const MappedAllocator&) const { return true; }
};

using MappedBytes = std::vector<char, MappedAllocator<char>>;

// The decoder's tables, their size kept ahead of them for the unmapping.
constexpr size_t kTableHead = 16;

void* MapTable(void*, int items, int size)
{
    const size_t bytes = size_t(items) * size_t(size) + kTableHead;
    char* p = static_cast<char*>(MapBytes(bytes));
    if (!p)
        return nullptr;
    std::memcpy(p, &bytes, sizeof bytes);
    return p + kTableHead;
}

void UnmapTable(void*, void* table)
{
    if (!table)
        return;
    char* p = static_cast<char*>(table) - kTableHead;
    size_t bytes = 0;
    std::memcpy(&bytes, p, sizeof bytes);
    munmap(p, bytes);
}

// A stream of the one block: header, block bits, end magic, the block's CRC
// as the stream's.
std::string StreamOf(const BitReader& bits, char level, const Block& block)
{
    BitWriter writer;
    writer.out.reserve((block.end - block.start) / 8 + 16);
    writer.out.append("BZh");
    writer.out.push_back(level);
    const size_t length = block.end - block.start;
    const size_t whole = length / 8;
    for (size_t t = 0; t < whole; ++t)
        writer.out.push_back(char(bits.Eight(block.start + 8 * t)));
    const unsigned rest = unsigned(length % 8);
    if (rest > 0)
        writer.Put(bits.Bits(block.start + 8 * whole, rest), rest);
    writer.Put(kEndMagic, 48);
    writer.Put(block.crc, 32);
    writer.Finish();
    return std::move(writer.out);
}

// Decodes one block's stream, its output counted in `produced` against the
// limit shared by every block.
template <class Bytes>
bool DecodeStream(std::string_view stream, Bytes& out, std::atomic<size_t>& produced, size_t limit)
{
    bz_stream z{};
    // On a decoding thread the tables are mapped too; on the calling thread
    // they come from its heap, whose free pages the program gives back.
    if constexpr (std::is_same_v<Bytes, MappedBytes>) {
        z.bzalloc = MapTable;
        z.bzfree = UnmapTable;
    }
    if (BZ2_bzDecompressInit(&z, 0, 0) != BZ_OK)
        return false;
    z.next_in = const_cast<char*>(stream.data());
    z.avail_in = unsigned(stream.size());
    out.resize(1u << 20);
    size_t used = 0;
    int result = BZ_OK;
    bool ok = true;
    while (ok) {
        if (used == out.size()) {
            if (produced.load() > limit) {
                ok = false;
                break;
            }
            out.resize(out.size() * 2);
        }
        z.next_out = out.data() + used;
        const size_t room = std::min<size_t>(out.size() - used, 1u << 30);
        z.avail_out = unsigned(room);
        result = BZ2_bzDecompress(&z);
        const size_t made = room - z.avail_out;
        used += made;
        if (produced.fetch_add(made) + made > limit)
            ok = false;
        else if (result == BZ_STREAM_END)
            break;
        else if (result != BZ_OK || (z.avail_in == 0 && made == 0))
            ok = false;
    }
    BZ2_bzDecompressEnd(&z);
    out.resize(used);
    return ok && result == BZ_STREAM_END && z.avail_in == 0;
}

} // namespace

bool DecodeBzip2Blocks(std::string_view packed, size_t limit, std::string& out)
{
    if (packed.size() < 14 || packed.substr(0, 3) != "BZh" || packed[3] < '1' || packed[3] > '9')
        return false;
    std::vector<size_t> starts;
    std::vector<size_t> ends;
    FindMagics(packed, starts, ends);
    // One stream, its end the last thing in the file.
    if (starts.empty() || ends.size() != 1 || starts.front() != kHeaderBits || starts.back() >= ends.front())
        return false;
    const size_t endMark = ends.front();
    if ((endMark + 48 + 32 + 7) / 8 != packed.size())
        return false;
    const BitReader bits(packed);
    std::vector<Block> blocks(starts.size());
    uint32_t combined = 0;
    for (size_t i = 0; i < starts.size(); ++i) {
        blocks[i].start = starts[i];
        blocks[i].end = i + 1 < starts.size() ? starts[i + 1] : endMark;
        if (blocks[i].end - blocks[i].start < 48 + 32 + 8)
            return false;
        blocks[i].crc = bits.Bits(starts[i] + 48, 32);
        combined = ((combined << 1) | (combined >> 31)) ^ blocks[i].crc;
    }
    if (combined != bits.Bits(endMark + 48, 32))
        return false;
    std::atomic<size_t> produced{0};
    // A stream of one block is that block's own stream: decoded as it is,
    // straight into out.
    if (blocks.size() == 1)
        return DecodeStream(packed, out, produced, limit);

    // Each block's stream made here, so that the threads allocate nothing
    // but mapped memory.
    std::vector<std::string> streams(blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i)
        streams[i] = StreamOf(bits, packed[3], blocks[i]);
    std::vector<MappedBytes> decoded(blocks.size());
    std::vector<char> good(blocks.size(), 0);
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i = next++; i < blocks.size(); i = next++)
            good[i] = DecodeStream(streams[i], decoded[i], produced, limit) ? 1 : 0;
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t helpers = std::min<size_t>({blocks.size(), cores, kMostThreads}) - 1;
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    try {
        for (size_t t = 0; t < helpers; ++t)
            threads.emplace_back(work);
    } catch (...) {
        // No thread to be had: the ones started and this one do the work.
    }
    work();
    for (std::thread& thread : threads)
        thread.join();
    if (std::find(good.begin(), good.end(), 0) != good.end())
        return false;
    size_t total = 0;
    for (const MappedBytes& part : decoded)
        total += part.size();
    if (total > limit)
        return false;
    out.clear();
    out.reserve(total);
    for (MappedBytes& part : decoded) {
        out.append(part.data(), part.size());
        MappedBytes().swap(part);
    }
    return true;
}

} // namespace tarlib
