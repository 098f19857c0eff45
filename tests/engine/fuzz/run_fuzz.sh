#!/usr/bin/env bash
# run_fuzz.sh: builds the fuzz targets of the drawing-file readers with clang
# in their own build folder and runs each for a bounded time.
#   tests/engine/fuzz/run_fuzz.sh [seconds per reader, default 60]
# Environment: FUZZ_BUILD_DIR (default build-fuzz beside the sources).
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$HERE/../../.." && pwd)"
SECONDS_EACH="${1:-60}"
BUILD="${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELQUEN_FUZZ=ON -DVELQUEN_FUZZ_SECONDS="$SECONDS_EACH" -DVELQUEN_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j4 --target NativeReaderFuzz DxfReaderFuzz
cd "$BUILD" && ctest -L fuzz --output-on-failure
