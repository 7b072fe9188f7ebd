#!/usr/bin/env bash
# Builds the Windows cross build (scripts/build-windows.sh) and runs every unit-test program
# of it under Wine, headless (Qt's offscreen platform), in a Wine prefix of its own under
# build-windows/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-windows.sh

if ! command -v wine >/dev/null; then
  echo "Installing: wine wine64"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq \
    --no-install-recommends wine wine64
fi

build="$PWD/build-windows"
# The Qt DLLs and the MinGW run-time DLLs are found through WINEPATH, as Windows finds them
# on PATH; the Qt plugins are found from Qt6Core.dll's folder.
qt_dir="$(sed -n 's/^Qt6_DIR:PATH=//p' "$build/CMakeCache.txt")"
qt_prefix="$(cd "$qt_dir/../../.." && pwd)"
runtime=()
for dll in libstdc++-6.dll libwinpthread-1.dll; do
  runtime+=("Z:$(dirname "$(readlink -f "$(x86_64-w64-mingw32-g++-posix -print-file-name=$dll)")")")
done
WINEPATH="Z:$qt_prefix/bin;$(IFS=';'; echo "${runtime[*]}")"
export WINEPATH WINEDEBUG=-all WINEPREFIX="$build/wine-prefix"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  # A fresh prefix takes a while to set up; done once, before any test's time-out runs.
  wine wineboot -i >/dev/null 2>&1
fi
# Through the cross build's emulator setting every test program runs as "wine program.exe".
status=0
ctest --test-dir "$build" --output-on-failure -j "$(( $(nproc) < 2 ? $(nproc) : 2 ))" "$@" || status=$?
wineserver -k 2>/dev/null || true
exit $status
