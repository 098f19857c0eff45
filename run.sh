#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
source "$(dirname "${BASH_SOURCE[0]}")/scripts_common.sh"
install_missing
build -DVELQUEN_BUILD_BENCH=OFF
exec "$BUILD_DIR/bin/velquen" "$@"
