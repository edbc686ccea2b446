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
echo "== bench/library_bench.py (the Python module against the CLI)"
PYTHONPATH=build/default/python /usr/bin/python3 bench/library_bench.py \
  --cli build/default/cli/tsuzurion-cli
echo "== bench/dask_bench.py (the Dask job on 1, 2, 4, 8 local workers)"
PYTHONPATH=build/default/python /usr/bin/python3 bench/dask_bench.py
