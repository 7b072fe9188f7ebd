#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (unit and end-to-end) three ways:
#   build/       the normal build;
#   build-asan/  the same tests with AddressSanitizer and UndefinedBehaviorSanitizer (a
#                report fails the test);
#   build-fuzz/  every fuzz harness over its seed corpus, then a few seconds of new inputs;
#   build-windows/  the Windows cross build (MinGW-w64): every unit-test program under Wine,
#                then the zip it makes, unpacked and driven under Wine and Xvfb.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test
scripts/build.sh
ctest --test-dir build --output-on-failure -j "$(nproc)"

export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
scripts/build-asan.sh
ctest --test-dir build-asan --output-on-failure -j "$(nproc)"

scripts/build-fuzz.sh
ctest --test-dir build-fuzz --output-on-failure -j "$(nproc)"

# The Windows stage needs the Qt for MinGW-w64 (scripts/windows-qt.sh). A clone on its own
# has none: there the stage is skipped with a line that says so, unless it is required
# (INKWARDE_REQUIRE_WINDOWS=1, as CI sets it).
if qt="$(scripts/windows-qt.sh 2>/dev/null)" || [ "${INKWARDE_REQUIRE_WINDOWS:-0}" = 1 ]; then
  scripts/test-windows.sh
  bash tests/e2e-windows/smoke.sh
else
  echo "Windows stage skipped: no Qt for MinGW-w64 at $qt (scripts/build-windows-qt.sh builds one, about an hour; or set INKWARDE_MINGW_QT to a tarball or prefix, or INKWARDE_REQUIRE_WINDOWS=1 to require the stage)"
fi
