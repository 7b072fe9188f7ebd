#!/usr/bin/env bash
# Builds the Windows cross build (scripts/build-windows.sh) and runs every unit-test program
# of it under Wine, headless (Qt's offscreen platform), in a Wine prefix of its own under
# build-windows/. Arguments go to ctest (e.g. -R test_ui).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-windows.sh

build="$PWD/build-windows"
source scripts/windows-env.sh
export QT_QPA_PLATFORM=offscreen
# Through the cross build's emulator setting every test program runs as "wine program.exe".
status=0
ctest --test-dir "$build" --output-on-failure -j "$(( $(nproc) < 2 ? $(nproc) : 2 ))" "$@" || status=$?
wineserver -k 2>/dev/null || true
exit $status
