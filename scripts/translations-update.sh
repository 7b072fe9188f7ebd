#!/usr/bin/env bash
# Brings the translation sources in resources/translations/ up to date with the texts of
# the code (new texts appear as unfinished entries to translate; the build compiles them).
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=/usr/lib/qt6/bin/lupdate
[ -x "$lupdate" ] || lupdate=$(command -v lupdate)
"$lupdate" -silent -locations none -no-obsolete app settings pens pages strokes surface platform \
    -ts resources/translations/inkwarde_ja.ts
