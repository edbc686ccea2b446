#!/usr/bin/env bash
# Builds and runs the benchmarks (default preset).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)"
for b in build/default/bench/*_bench; do
  [[ -x "$b" ]] || continue
  echo "== $b"
  "$b" "$@"
done
echo "== bench/cli_memory.sh"
bench/cli_memory.sh build/default/cli/tsuzurion-cli build/default/bench/cli_batch_bench
