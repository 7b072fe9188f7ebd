#!/usr/bin/env bash
# Configures (once) and builds the project with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/. Any report aborts the process,
# so a test that provokes one fails. The benchmarks are left out here.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build-asan/build.ninja ]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DINKWARDE_BUILD_BENCH=OFF "${launcher[@]}" "$@"
fi
cmake --build build-asan -j "$(nproc)"
