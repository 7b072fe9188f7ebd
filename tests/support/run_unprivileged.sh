#!/usr/bin/env bash
# run_unprivileged.sh TEST_BINARY GTEST_FILTER
# Runs the tests that need file permissions to hold (an unreadable file, an unwritable
# folder). Root ignores permissions, so under root they run as the user "nobody" with a
# private home; a test that still skips fails here.
set -euo pipefail
binary=$1 filter=$2
if [ "$(id -u)" -ne 0 ]; then
  exec "$binary" --gtest_filter="$filter"
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
chown nobody "$scratch"
out="$scratch/out.txt"
status=0
HOME="$scratch" TMPDIR="$scratch" XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch" \
  setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups -- \
  "$binary" --gtest_filter="$filter" >"$out" 2>&1 || status=$?
cat "$out"
[ "$status" -eq 0 ] || exit "$status"
if grep -q '^\[  SKIPPED \]' "$out"; then
  echo "a test skipped although it ran without root's rights" >&2
  exit 1
fi
grep -q '^\[  PASSED  \] [1-9]' "$out"
