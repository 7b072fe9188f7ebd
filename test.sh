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

scripts/test-windows.sh
bash tests/e2e-windows/smoke.sh
