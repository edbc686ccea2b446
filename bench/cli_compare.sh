#!/usr/bin/env bash
# Two builds of tsuzurion-cli side by side in one run: each job below is timed on the one program
# and then the other, round after round, so that both see the same load on a shared machine;
# the best round of each is printed with their ratio (second over first: above 1 is slower).
# Jobs: the corpus line by line on one core and on four, and 2,000 names through
# `convert --lines --names --passport` on one core (the names dictionaries' start included).
# Usage: cli_compare.sh FIRST_CLI SECOND_CLI [ROUNDS] [CORPUS]
set -euo pipefail
first=$1
second=$2
rounds=${3:-5}
corpus=${4:-${TSUZURION_CORPUS:-/work/shared/corpus/ja_1mb.txt}}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work LC_ALL=C.UTF-8
for _ in $(seq 1 "$((2000 / $(wc -l <"$here/data/names_and_places.txt") + 1))"); do
  cat "$here/data/names_and_places.txt"
done | head -n 2000 >"$work/names.txt"

seconds() {  # seconds CLI INPUT ARGS...: wall time of one run
  local cli=$1 input=$2
  shift 2
  local start end
  start=$(date +%s.%N)
  "$cli" "$@" --quiet --no-dictionary <"$input" >/dev/null 2>&1
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN {print b - a}'
}

job() {  # job LABEL INPUT ARGS...
  local label=$1 input=$2
  shift 2
  local best_first=999 best_second=999 t
  for _ in $(seq 1 "$rounds"); do
    t=$(seconds "$first" "$input" "$@")
    best_first=$(awk -v t="$t" -v b="$best_first" 'BEGIN {print (t < b ? t : b)}')
    t=$(seconds "$second" "$input" "$@")
    best_second=$(awk -v t="$t" -v b="$best_second" 'BEGIN {print (t < b ? t : b)}')
  done
  awk -v l="$label" -v a="$best_first" -v b="$best_second" \
    'BEGIN {printf "%-36s first %7.3f s  second %7.3f s  ratio %.3f\n", l, a, b, b / a}'
}

echo "best of $rounds rounds; load average $(cut -d' ' -f1-3 /proc/loadavg)"
job "corpus, convert --lines --jobs 1" "$corpus" convert --lines --jobs 1
job "corpus, convert --lines --jobs 4" "$corpus" convert --lines --jobs 4
job "2,000 names, --names --passport" "$work/names.txt" convert --lines --jobs 1 --names \
  --passport
echo "load average $(cut -d' ' -f1-3 /proc/loadavg)"
