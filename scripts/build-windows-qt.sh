#!/usr/bin/env bash
# Builds the Qt for MinGW-w64 that the Windows build needs (scripts/build-windows.sh), from
# Debian 12's own qt6-base source package: Qt 6.4.2 qtbase as shared Release DLLs for
# Windows x86_64 (Core, Gui, Widgets, Network and the plugins qwindows,
# qwindowsvistastyle, qjpeg/qgif/qico), host tools (moc, rcc, uic) from Debian's
# qt6-base-dev of the same version. Packs it as qt-6.4.2-mingw-w64-x86_64.tar.xz, one top
# folder qt-6.4.2-mingw-w64-x86_64/, the tarball scripts/windows-qt.sh finds.
#
#   scripts/build-windows-qt.sh [TARBALL]
#       TARBALL defaults to ~/.cache/inkwarde/qt-6.4.2-mingw-w64-x86_64.tar.xz, where
#       scripts/windows-qt.sh looks for it.
#   env INKWARDE_QT_WORK   source, build and install folders (default ~/.cache/inkwarde/qt-build)
#       JOBS               parallel compile jobs (default 2)
#       INKWARDE_QT_STOP=configure   stops after configuring (to check the set-up cheaply)
#
# Time: half a minute to a minute and a half to configure (91 s on two busy cores), about
# 52 minutes to compile on two cores
# shared with another build. Installs the packages it needs (with sudo when not root); the
# source comes through apt from the archives the machine uses, without changing its apt
# configuration.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"

qt_name=qt-6.4.2-mingw-w64-x86_64
cache="${XDG_CACHE_HOME:-$HOME/.cache}/inkwarde"
tarball="${1:-$cache/$qt_name.tar.xz}"
work="${INKWARDE_QT_WORK:-$cache/qt-build}"
jobs="${JOBS:-2}"
toolchain="$repo/cmake/mingw-w64-x86_64.cmake"

# Relative paths are the caller's.
mkdir -p "$work" "$(dirname "$tarball")"
work="$(cd "$work" && pwd)"
tarball="$(cd "$(dirname "$tarball")" && pwd)/$(basename "$tarball")"
cd "$repo"
prefix="$work/$qt_name"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive

# 1. The cross compiler (the posix thread model: Qt 6 needs it), the host Qt of the same
# version, and the tools of a Debian source build.
packages=(dpkg-dev cmake ninja-build perl xz-utils g++-mingw-w64-x86-64-posix
  binutils-mingw-w64-x86-64 qt6-base-dev qt6-base-dev-tools)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# 2. The source, with Debian's patches applied. apt reads the source entries (deb-src) of
# the archives the machine is configured with from a list of this build's own, so the
# machine's apt configuration stays as it is and needs no source entries.
apt_dir="$work/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
{
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    if [ -f "$f" ]; then sed -n 's/^deb \(.*\)$/deb-src \1/p' "$f"; fi
  done
  # deb822 files (Debian 12's default): one line per suite of every stanza of type deb.
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN { RS = ""; FS = "\n" }
      {
        types = uris = suites = comps = key = ""
        for (i = 1; i <= NF; i++) {
          split($i, kv, ":[ \t]*")
          value = substr($i, length(kv[1]) + 2); sub(/^[ \t]+/, "", value)
          if (kv[1] == "Types") types = value
          else if (kv[1] == "URIs") uris = value
          else if (kv[1] == "Suites") suites = value
          else if (kv[1] == "Components") comps = value
          else if (kv[1] == "Signed-By") key = value
        }
        if (types !~ /(^| )deb( |$)/) next
        n = split(suites, suite, " "); m = split(uris, uri, " ")
        for (u = 1; u <= m; u++)
          for (j = 1; j <= n; j++)
            printf "deb-src %s%s %s %s\n", (key != "" ? "[signed-by=" key "] " : ""), uri[u], suite[j], comps
      }' "$f"
  done
} >"$apt_dir/sources.list"
apt_private=(-o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts=/nonexistent
  -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache")
apt-get "${apt_private[@]}" update -qq
cd "$work"
shopt -s nullglob
sources=(qt6-base-6.4.2*/)
if [ ${#sources[@]} -eq 0 ]; then
  apt-get "${apt_private[@]}" source qt6-base
  sources=(qt6-base-6.4.2*/)
fi
shopt -u nullglob
[ ${#sources[@]} -gt 0 ] || { echo "No qt6-base 6.4.2 source in $work" >&2; exit 1; }
src="$work/${sources[0]%/}"
src_version="$(dpkg-parsechangelog -l "$src/debian/changelog" -SVersion)"
host_version="$(dpkg-query -W -f='${Version}' qt6-base-dev)"
echo "qt6-base source $src_version, host Qt $host_version"
[ "$src_version" = "$host_version" ] || echo "warning: the source and the host Qt differ" >&2
SOURCE_DATE_EPOCH="$(dpkg-parsechangelog -l "$src/debian/changelog" -STimestamp)"
export SOURCE_DATE_EPOCH

# Debian's +dfsg source leaves out src/3rdparty/wintab (its licence), which the qwindows
# plugin includes for tablets: Wine's LGPL wintab.h and pktdef.h (from libwine-dev, only
# unpacked, not installed) stand in, behind a shim that adds the Wine macros they use.
wintab="$src/src/3rdparty/wintab"
if [ ! -f "$wintab/wintab.h" ]; then
  rm -rf "$work/wine-dev"
  (cd "$work" && apt-get download libwine-dev && dpkg-deb -x libwine-dev_*.deb wine-dev)
  mkdir -p "$wintab/wine"
  cp "$work/wine-dev/usr/include/wine/wine/windows/wintab.h" "$wintab/wine/"
  cp "$work/wine-dev/usr/include/wine/wine/windows/pktdef.h" "$wintab/"
  cat >"$wintab/wintab.h" <<'EOF'
/* Wine's wintab.h with the Wine-only macros it relies on. */
#ifndef INKWARDE_WINTAB_SHIM_H
#define INKWARDE_WINTAB_SHIM_H
#include <windows.h>
#define WINELIB_NAME_AW(x) x##W
#define DECL_WINELIB_TYPE_AW(x) typedef WINELIB_NAME_AW(x) x;
#define API WINAPI
#include "wine/wintab.h"
#endif
EOF
fi

# Qt 6.4 builds QtGui's DirectWrite font database only with Direct2D, while the qwindows
# plugin asks only for directwrite3 and then fails to link without Direct2D: the plugin
# gets QtGui's condition. Fonts use the GDI engine.
sed -i 's/^#if QT_CONFIG(directwrite3)$/#if QT_CONFIG(directwrite3) \&\& QT_CONFIG(direct2d)/' \
  "$src/src/plugins/platforms/windows/qwindowsintegration.cpp"

# 3. Configure: against the host Qt, the third-party libraries Qt bundles, none of OpenGL,
# SQL, D-Bus, printing, OpenSSL, ICU.
host_cmake="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake"
rm -rf "$work/build"
start=$(date +%s)
nice -n 10 cmake -S "$src" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=ON \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" \
  -DQT_QMAKE_TARGET_MKSPEC=win32-g++ \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
  -DFEATURE_pkg_config=OFF \
  -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF -DFEATURE_direct2d=OFF \
  -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_testlib=OFF -DFEATURE_printsupport=OFF \
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_androiddeployqt=OFF \
  -DINPUT_openssl=no -DFEATURE_openssl=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
  -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF \
  -DFEATURE_system_doubleconversion=OFF \
  -DFEATURE_freetype=ON -DFEATURE_harfbuzz=ON -DFEATURE_jpeg=ON -DFEATURE_png=ON
echo "Qt configured in $(($(date +%s) - start)) s"
if [ "${INKWARDE_QT_STOP:-}" = configure ]; then
  echo "Stopped after configuring (INKWARDE_QT_STOP=configure): $work/build"
  exit 0
fi

# 4. Compile and install, niced: other builds may share the machine.
start=$(date +%s)
nice -n 10 ninja -C "$work/build" -j"$jobs"
echo "Qt compiled in $(($(date +%s) - start)) s"
rm -rf "$prefix"
nice -n 10 cmake --install "$work/build"

# 5. Stripped DLLs (symbol tables only; nothing a cross build needs), no docs or examples.
find "$prefix" -name '*.dll' -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
rm -rf "$prefix/doc" "$prefix/examples"
# No path of this machine in the tarball: text files (qmake's .prl/.pc/.pri,
# target_qt.conf) get neutral paths; source paths compiled into the DLLs (assert messages)
# a neutral path of the same length.
neutral_src="/src/qtbase$(printf '%*s' $((${#work} - 7)) '' | tr ' ' '_')/" # as long as "$work/src/"
grep -rlI -e "$prefix" -e "$work" "$prefix" | while read -r f; do
  sed -i -e "s,$prefix,/opt/$qt_name,g" -e "s,$work,/build/qtbase,g" "$f"
done
find "$prefix" -name '*.dll' -exec perl -pi -e "s,\Q$work/src/\E,$neutral_src,g" {} +

# 6. One top folder, files in one order with one time and owner: the same source gives the
# same tarball.
(cd "$prefix" && XZ_OPT=-T1 tar --sort=name --mtime="@$SOURCE_DATE_EPOCH" \
  --owner=0 --group=0 --numeric-owner --transform "s,^,$qt_name/,S" -cJf "$tarball" -- *)
# Where scripts/build-windows.sh looks once it is unpacked.
tar -tJf "$tarball" | grep -qx "$qt_name/lib/cmake/Qt6/Qt6Config.cmake"
du -sh "$prefix" "$tarball"
echo "Written: $tarball"
