#!/usr/bin/env bash
# Cross-builds the program for Windows x86_64 with Debian's MinGW-w64 toolchain into
# build-windows/: inkwarde.exe, inkwarde-key.exe and the unit-test programs.
# The Qt for MinGW-w64 comes from $INKWARDE_MINGW_QT (a tarball or an unpacked prefix) or
# from the shared tarball in ../shared/windows/ beside the repository; a tarball is unpacked
# into build-windows/, since the shared folder is read-only in CI.
set -euo pipefail
cd "$(dirname "$0")/.."

qt_source="${INKWARDE_MINGW_QT:-$PWD/../shared/windows/qt-6.4.2-mingw-w64-x86_64.tar.xz}"
build=build-windows
mkdir -p "$build"

if [ -d "$qt_source" ]; then
  qt_prefix="$(cd "$qt_source" && pwd)"
else
  if [ ! -f "$qt_source" ]; then
    echo "No Qt for MinGW-w64 at $qt_source (set INKWARDE_MINGW_QT)" >&2
    exit 1
  fi
  qt_source="$(readlink -f "$qt_source")"
  qt_prefix="$PWD/$build/qt-6.4.2-mingw-w64-x86_64"
  # Unpacked once; a stamp names the tarball it came from, so another tarball unpacks again.
  stamp="$build/qt-unpacked.stamp"
  if [ ! -f "$qt_prefix/lib/cmake/Qt6/Qt6Config.cmake" ] || \
     [ "$(cat "$stamp" 2>/dev/null)" != "$qt_source" ]; then
    rm -rf "$qt_prefix"
    tar -xJf "$qt_source" -C "$build"
    echo "$qt_source" > "$stamp"
  fi
fi

scripts/deps.sh windows


if [ ! -f "$build/build.ninja" ]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # -O2 as in the Linux build: MinGW's GCC 12 warns falsely at -O3 (restrict,
  # null-dereference) in inlined standard-library code.
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DINKWARDE_WERROR=ON \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_PREFIX_PATH="$qt_prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DINKWARDE_BUILD_BENCH=OFF -DCMAKE_CROSSCOMPILING_EMULATOR=wine \
    "${launcher[@]}" "$@"
fi
nice cmake --build "$build" -j "$(( $(nproc) < 2 ? $(nproc) : 2 ))"
