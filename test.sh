#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite headless.
source "$(dirname "${BASH_SOURCE[0]}")/scripts_common.sh"
install_missing
# CI builds the suite without debug information: nobody debugs those
# binaries, and the build takes about a third less time without it. The fuzz
# tree keeps it, for the lines of a sanitizer's report.
if [ "${CI:-}" = true ]; then
  build -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG"
else
  build
fi
export QT_QPA_PLATFORM=offscreen
(cd "$BUILD_DIR" && ctest --output-on-failure -j "$(nproc)" --timeout 300)
# The fuzz smoke (label fuzz): every fuzz target ten seconds on its seeds,
# all at once; fuzz/run.sh makes the long runs.
build_fuzz
cd "$FUZZ_BUILD_DIR"
ctest --output-on-failure -j "$(nproc)" -L fuzz
