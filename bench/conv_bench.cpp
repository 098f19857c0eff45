// conv_bench.cpp: points per second through the conversion library's exported
// "Conversion", loaded from the program folder as the program loads it.
#include "BenchSmoke.h"
#include "conv/libconv.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <string>

#include <dlfcn.h>

namespace {

// Binds the two exported functions at run time. A non-null conversion is the sign that every step
// succeeded, grid file included, so callers test only that pointer. The handle is never closed,
// which keeps the function pointers valid until the process ends.
struct Library {
    void* handle = nullptr;
    decltype(&::LitFichier) litFichier = nullptr;
    decltype(&::Conversion) conversion = nullptr;

    Library()
    {
        const std::string folder = VELQUEN_BENCH_PROGRAM_DIR;
        handle = dlopen((folder + "/libvelconv.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return;
        litFichier = reinterpret_cast<decltype(litFichier)>(dlsym(handle, "LitFichier"));
        conversion = reinterpret_cast<decltype(conversion)>(dlsym(handle, "Conversion"));
        const std::string file = folder + "/france.txt";
        // LitFichier reports success with 0, the opposite of Conversion, whose 0 is counted as a
        // refusal below.
        if (!litFichier || !conversion || litFichier(file.c_str(), static_cast<int>(file.size())) != 0)
            conversion = nullptr;
    }
};

Library& Loaded()
{
    // Built on the first call and then shared by both benchmarks; ConvertGrid calls it ahead of
    // its loop, so loading is not timed.
    static Library library;
    return library;
}

// Converts the points of a 1000 x 1000 grid (step: 0.5 m in x, 0.7 m in y)
// from source, one call per point, the coordinates formatted per call as the
// program does.
void ConvertGrid(benchmark::State& state, const char* source, const char* destination, double x0, double y0)
{
    Library& library = Loaded();
    if (!library.conversion) {
        state.SkipWithError("libvelconv.so or france.txt missing from the program folder");
        return;
    }
    // The sizes passed count the terminating zero: "LT 93" gives 6.
    const int sourceSize = static_cast<int>(std::char_traits<char>::length(source) + 1);
    const int destinationSize = static_cast<int>(std::char_traits<char>::length(destination) + 1);
    char first[32], second[32], a[20], b[20], c[20];
    std::int64_t point = 0, refused = 0;
    for (auto _ : state) {
        // x runs fastest and y moves on every 1000 points: point 2500 lies at x0 + 250, y0 + 1.4.
        // After 1,000,000 points the grid starts again.
        const double x = x0 + 0.5 * static_cast<double>(point % 1000);
        const double y = y0 + 0.7 * static_cast<double>(point / 1000 % 1000);
        ++point;
        // to_chars writes no terminator, so one byte is held back for it. 650000.5 becomes 8
        // characters and is passed with size 9.
        char* endX = std::to_chars(first, first + sizeof first - 1, x, std::chars_format::general, 15).ptr;
        *endX = '\0';
        char* endY = std::to_chars(second, second + sizeof second - 1, y, std::chars_format::general, 15).ptr;
        *endY = '\0';
        const int answer = library.conversion(source, sourceSize, destination, destinationSize, first,
                                              static_cast<int>(endX - first + 1), second,
                                              static_cast<int>(endY - second + 1), 0, c, a, 20, b, 20, 1);
        // Refused points still count as items processed, so read the rate together with this
        // counter.
        refused += answer == 0;
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["refused"] = static_cast<double>(refused);
}

void Lambert93ToWgs84(benchmark::State& state)
{
    ConvertGrid(state, "LT 93", "WGS84", 650000.0, 6860000.0);
}

// NTF to RGF93 through the IGN grid.
void LambertIIEtenduToLambert93(benchmark::State& state)
{
    ConvertGrid(state, "LT 2+", "LT 93", 600000.0, 2400000.0);
}

} // namespace

// One million iterations cover the grid exactly once.
BENCHMARK(Lambert93ToWgs84)->Iterations(1000000)->Apply(OnceInSmokeRun);
BENCHMARK(LambertIIEtenduToLambert93)->Iterations(1000000)->Apply(OnceInSmokeRun);

int main(int argc, char** argv)
{
    return RunRegisteredBenchmarks(argc, argv);
}
