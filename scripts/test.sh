#!/usr/bin/env bash
# Builds and runs the whole test suite in both presets: default (RelWithDebInfo) and asan (both
# replay the fuzz corpora); then fuzzes every target for a short fixed time in the fuzz preset.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
for preset in default asan; do
  echo "== preset $preset"
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
echo "== fuzz (${TSUZURION_TEST_FUZZ_SECONDS:-20} s per target)"
FUZZ_JOBS=$jobs scripts/fuzz.sh "${TSUZURION_TEST_FUZZ_SECONDS:-20}"
