# Shared by run.sh and test.sh: install what is missing, then configure and build.
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BUILD_DIR="${BUILD_DIR:-$HERE/build}"

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libproj-dev proj-data proj-bin
  libarchive-dev libbz2-dev libshp-dev zlib1g-dev
  locales bzip2 tar unzip libxml2-utils
  gdal-bin python3-gdal python3-ezdxf
  clang libclang-rt-14-dev
  postgresql-15 postgresql-15-postgis-3
  # A real X server and window manager for the tests of stacking and focus
  # (*X11Test.cpp; their helpers speak XCB too), and Qt's own French texts
  # for the standard dialogs.
  xvfb xauth openbox x11-utils xdotool imagemagick libxcb1-dev qt6-translations-l10n
)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    local SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
  # The tests run part of the suite under a French locale.
  if ! locale -a 2>/dev/null | grep -qi '^fr_FR\.utf8$'; then
    local SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO sed -i 's/^# *fr_FR.UTF-8 UTF-8/fr_FR.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^fr_FR.UTF-8 UTF-8' /etc/locale.gen || echo 'fr_FR.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    $SUDO locale-gen >/dev/null
  fi
}

build() {
  export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
  cmake -S "$HERE" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build "$BUILD_DIR" -j "$(nproc)"
}

# The fuzz targets of fuzz/, built by clang in a build folder of their own
# (FUZZ_BUILD_DIR, default build-fuzz): only they and the libraries they
# read through are compiled there, so the ordinary build stays as it is.
build_fuzz() {
  export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
  FUZZ_BUILD_DIR="${FUZZ_BUILD_DIR:-$HERE/build-fuzz}"
  CC=clang CXX=clang++ cmake -S "$HERE" -B "$FUZZ_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELQUEN_FUZZ=ON "$@"
  cmake --build "$FUZZ_BUILD_DIR" -j "$(nproc)" --target fuzz_targets
}
