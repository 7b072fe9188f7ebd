#!/usr/bin/env bash
# Cross-builds the program for Windows x86_64 with Debian's MinGW-w64 toolchain into
# build-windows/: inkwarde.exe, inkwarde-key.exe and the unit-test programs; then writes
# build-windows/inkwarde-<version>-windows-x86_64.zip, the folder a teacher unpacks and runs.
# The Qt for MinGW-w64 comes from $INKWARDE_MINGW_QT (a tarball or an unpacked prefix), from
# the shared tarball in shared/windows/ beside the repository (or beside a folder that
# holds it, for a clone placed deeper), or from the one scripts/build-windows-qt.sh built
# into ~/.cache/inkwarde/; a tarball is unpacked into build-windows/, since the shared
# folder is read-only in CI.
set -euo pipefail
cd "$(dirname "$0")/.."

qt_source="$(scripts/windows-qt.sh 2>/dev/null || true)"
build=build-windows
mkdir -p "$build"

if [ -d "$qt_source" ]; then
  qt_prefix="$(cd "$qt_source" && pwd)"
else
  if [ ! -f "$qt_source" ]; then
    echo "No Qt for MinGW-w64 at $qt_source (set INKWARDE_MINGW_QT, or build one with" \
      "scripts/build-windows-qt.sh: about an hour on two cores)" >&2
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

# The zip: the installation (programs, Qt and run-time DLLs, shipped files; see
# cmake/WindowsDeploy.cmake and data/CMakeLists.txt) in a staging folder, its bin/ folder
# renamed to the zip's one top folder. Written by libarchive's bsdtar, which marks the names
# as UTF-8 (Info-ZIP's zip stores them so but without the mark, and Windows' own unpacking
# then garbles はじめにお読みください.txt). The files are listed in one order with one time
# (the last commit's), owner and mode each, so the same sources give the same zip.
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
name="inkwarde-$version-windows-x86_64"
zip_file="$PWD/$build/$name.zip"
stage="$PWD/$build/zip-stage"
rm -rf "$stage" "$zip_file"
cmake --install "$build" --prefix "$stage/root" --strip >/dev/null
outside="$(cd "$stage/root" && find . -type f ! -path './bin/*')"
if [ -n "$outside" ]; then
  echo "Installed outside bin/, so not in the zip:" >&2
  echo "$outside" >&2
  exit 1
fi
mv "$stage/root/bin" "$stage/$name"
# The compiler's run-time DLLs come with their symbols (the Qt DLLs are stripped already).
x86_64-w64-mingw32-strip --strip-unneeded "$stage/$name"/lib*.dll
epoch="${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 315532800)}"

# Stripping writes the time of day into a program file's PE header, and a checksum over
# it: the fixed time instead, and no checksum (Windows checks it for drivers only).
pe_time_set() {
  local file="$1" header
  header="$(od -An -tu4 -j60 -N4 "$file" | tr -d ' ')"
  [ "$(od -An -c -j"$header" -N2 "$file" | tr -d ' ')" = PE ] || return 0
  printf "$(printf '\\x%02x' $((epoch & 255)) $(((epoch >> 8) & 255)) \
    $(((epoch >> 16) & 255)) $(((epoch >> 24) & 255)))" |
    dd of="$file" bs=1 seek=$((header + 8)) conv=notrunc status=none
  printf '\0\0\0\0' | dd of="$file" bs=1 seek=$((header + 24 + 64)) conv=notrunc status=none
}
for file in "$stage/$name"/*.exe "$stage/$name"/lib*.dll; do pe_time_set "$file"; done

# A path as an mtree file names it: bytes other than plain ASCII as octal escapes.
mtree_escape() {
  local LC_ALL=C s="$1" out="" c i
  for ((i = 0; i < ${#s}; i++)); do
    c="${s:i:1}"
    case "$c" in
      [A-Za-z0-9._/+-]) out+="$c" ;;
      *) out+="$(printf '\\%03o' "'$c")" ;;
    esac
  done
  printf '%s' "$out"
}
{
  echo "#mtree"
  (cd "$stage" && find "$name" -type f | LC_ALL=C sort) | while IFS= read -r file; do
    mode=0644
    case "$file" in *.exe | *.dll) mode=0755 ;; esac
    echo "$(mtree_escape "$file") type=file mode=$mode uid=0 gid=0 time=$epoch" \
      "contents=$(mtree_escape "$stage/$file")"
  done
} > "$stage/files.mtree"
TZ=UTC LC_ALL=C.UTF-8 bsdtar --format zip --options zip:compression=deflate,zip:hdrcharset=UTF-8 \
  -cf "$zip_file" "@$stage/files.mtree"
rm -rf "$stage"
echo "$zip_file ($(stat -c %s "$zip_file") bytes)"
