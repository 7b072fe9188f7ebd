#!/usr/bin/env bash
# run.sh HARNESS CORPUS SECONDS
# SECONDS 0: runs the harness over every file of its seed corpus. Otherwise also feeds it
# new inputs for that many seconds; what it finds goes to a scratch folder, and a crash,
# leak or time-out leaves its input in ./fuzz-artifacts/ and fails the test.
set -euo pipefail
harness=$1 corpus=$2 seconds=$3
name=$(basename "$harness")
artifacts="$PWD/fuzz-artifacts/$name/"
mkdir -p "$artifacts"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
if [ "$seconds" = 0 ]; then
  exec "$harness" -runs=0 -timeout=10 -rss_limit_mb=4096 -artifact_prefix="$artifacts" "$corpus"
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$harness" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
  -artifact_prefix="$artifacts" "$scratch" "$corpus"
