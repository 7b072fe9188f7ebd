#!/usr/bin/env bash
# Configures (once) and builds the project into build/.
#   scripts/build.sh            the program, its tests and benchmarks (what ./test.sh runs)
#   scripts/build.sh program    the program and its files alone (what ./run.sh needs: no
#                               test or benchmark libraries installed)
# A build folder configured for the program alone is configured again with the tests and
# benchmarks when the whole build is asked for; one that has them keeps them.
set -euo pipefail
cd "$(dirname "$0")/.."
parts="${1:-all}"
case "$parts" in all) with=ON ;; program) with=OFF ;; *) echo "usage: $0 [all|program]" >&2; exit 2 ;; esac
if [ ! -f build/build.ninja ]; then
  launcher=()
  # A compiler cache, where one is installed, makes rebuilds in other checkouts cheap.
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DINKWARDE_WERROR=ON \
    -DINKWARDE_BUILD_TESTS="$with" -DINKWARDE_BUILD_BENCH="$with" "${launcher[@]}"
elif [ "$with" = ON ] && grep -qE '^INKWARDE_BUILD_(TESTS|BENCH):BOOL=OFF' build/CMakeCache.txt; then
  cmake -S . -B build -DINKWARDE_BUILD_TESTS=ON -DINKWARDE_BUILD_BENCH=ON
fi
cmake --build build -j "$(nproc)"
