#!/usr/bin/env bash
# Prints where the Qt for MinGW-w64 is: $INKWARDE_MINGW_QT (a tarball or an unpacked prefix)
# when set, else the shared tarball in shared/windows/ beside the repository (or beside a
# folder that holds it, for a clone placed deeper), else the tarball that
# scripts/build-windows-qt.sh built into ~/.cache/inkwarde/. Exits 1, printing the path it
# looked for first, when there is none (and says on stderr how to build one).
set -euo pipefail
cd "$(dirname "$0")/.."

qt_tarball=qt-6.4.2-mingw-w64-x86_64.tar.xz
if [ -n "${INKWARDE_MINGW_QT:-}" ]; then
  echo "$INKWARDE_MINGW_QT"
  [ -e "$INKWARDE_MINGW_QT" ]
  exit
fi
wanted="$(realpath -m "$PWD/../shared/windows/$qt_tarball")"
folder="$PWD"
while [ "$folder" != / ]; do
  folder="$(dirname "$folder")"
  if [ -f "$folder/shared/windows/$qt_tarball" ]; then
    echo "$folder/shared/windows/$qt_tarball"
    exit 0
  fi
done
built="${XDG_CACHE_HOME:-$HOME/.cache}/inkwarde/$qt_tarball"
if [ -f "$built" ]; then
  echo "$built"
  exit 0
fi
echo "$wanted"
echo "No Qt for MinGW-w64: scripts/build-windows-qt.sh builds one into $built" \
  "from Debian's qt6-base source (about an hour on two cores)" >&2
exit 1
