#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite headless.
source "$(dirname "${BASH_SOURCE[0]}")/scripts_common.sh"
install_missing
build
export QT_QPA_PLATFORM=offscreen
(cd "$BUILD_DIR" && ctest --output-on-failure -j "$(nproc)" --timeout 300)
# The fuzz smoke (label fuzz): every fuzz target ten seconds on its seeds,
# all at once; fuzz/run.sh makes the long runs.
build_fuzz
cd "$FUZZ_BUILD_DIR"
ctest --output-on-failure -j "$(nproc)" -L fuzz
