#!/usr/bin/env bash
# Configures (once) and builds the libFuzzer harnesses with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/; only the libraries they need are built.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build-fuzz/build.ninja ]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DINKWARDE_BUILD_TESTS=OFF -DINKWARDE_BUILD_BENCH=OFF -DINKWARDE_FUZZ=ON \
    "${launcher[@]}" "$@"
fi
cmake --build build-fuzz -j "$(nproc)" --target inkwarde_fuzzers
