#!/usr/bin/env bash
# Peak resident memory of tsuzurion-cli (convert --lines, --csv and romaji) over generated
# name-and-address input read from a pipe, small and large, measured with /usr/bin/time -v: it
# stays flat with the input's size.
# Usage: [JOBS=8] cli_memory.sh TSUZURION_CLI CLI_BATCH_BENCH [LARGE_MB (default 1024)]
set -euo pipefail
cli=$1
bench=$2
large=${3:-1024}
report=$(mktemp)
trap 'rm -f "$report"' EXIT
for mode in --lines --csv romaji; do
  for mb in 16 "$large"; do
    extra=() run=(convert "$mode" --no-dictionary --jobs "${JOBS:-8}")
    [[ $mode == --csv ]] && extra=(--csv) run+=(--column 住所)
    # romaji over the same lines: what it does not romanize passes through, as any text would.
    [[ $mode == romaji ]] && run=(romaji --no-dictionary)
    start=$(date +%s.%N)
    "$bench" --generate "$mb" "${extra[@]}" |
      /usr/bin/time -v "$cli" "${run[@]}" >/dev/null 2>"$report"
    end=$(date +%s.%N)
    awk -F': ' -v mode="$mode" -v mb="$mb" -v s="$start" -v e="$end" \
      '/Maximum resident set size/ {printf "%-8s %6d MB  peak RSS %7.1f MiB  %6.1f s\n", mode, mb, $2 / 1024, e - s}' \
      "$report"
  done
done
