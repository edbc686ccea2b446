#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer, ASan + UBSan) and runs every fuzz target for a while,
# all of them in parallel. Each target starts from its seeds and reproducers in fuzz/corpus/ and
# keeps what it finds in build/fuzz/corpus/ for the next run; a fault is written to
# build/fuzz/artifacts/ and makes the script fail.
#   scripts/fuzz.sh [SECONDS_PER_TARGET]     (default: FUZZ_SECONDS or 180)
# FUZZ_JOBS sets how many targets run at once (default: all).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-${FUZZ_SECONDS:-180}}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

# Every target has a seed corpus of its own, which its replay test needs too.
targets=()
for corpus in fuzz/corpus/fuzz_*/; do
  targets+=("$(basename "$corpus")")
done
jobs=${FUZZ_JOBS:-${#targets[@]}}
work=build/fuzz/corpus
artifacts=build/fuzz/artifacts
mkdir -p "$work" "$artifacts"
# The targets that read names build the names index cache once, here, not in the user's cache
# (where another build's layout would have it rebuilt on every run).
export XDG_CACHE_HOME=$PWD/build/fuzz/cache
# An uninstrumented build of the same tree builds it in a second; an instrumented one takes half a
# minute of a target's first input. A stale build only writes a layout the targets rebuild.
if [[ -x build/default/cli/tsuzurion-cli ]]; then
  build/default/cli/tsuzurion-cli convert --lines --names --quiet <<<'佐藤' >/dev/null 2>&1 || true
fi

run() {
  local t=$1 status=0
  mkdir -p "$work/$t"
  # Inputs of at most 4 KiB reach every path; the romaji target times each input itself.
  build/fuzz/fuzz/"$t" -max_total_time="$seconds" -max_len=4096 -timeout=60 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$artifacts/$t-" "$work/$t" "fuzz/corpus/$t" \
    >"$work/$t.log" 2>&1 || status=$?
  echo "$status" >"$work/$t.status"
}
export -f run
export seconds work artifacts
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run "$1"' _ {}

failed=()
for t in "${targets[@]}"; do
  [[ $(cat "$work/$t.status") == 0 ]] || failed+=("$t")
done

printf '%-22s %10s %8s %8s %8s %9s\n' target runs cov ft corpus seconds
for t in "${targets[@]}"; do
  log="$work/$t.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$line")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$line")
  corp=$(sed -n 's/.* corp: \([0-9]*\).*/\1/p' <<<"$line")
  printf '%-22s %10s %8s %8s %8s %9s\n' "$t" "${runs:-?}" "${cov:-?}" "${ft:-?}" "${corp:-?}" \
    "$seconds"
done
if ((${#failed[@]} > 0)); then
  for t in "${failed[@]}"; do
    echo "== $t found a fault:"
    grep -E 'ERROR|check failed|Test unit written' "$work/$t.log" | head -5
  done
  exit 1
fi
