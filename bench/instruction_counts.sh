#!/usr/bin/env bash
# Instructions of converter_bench's benchmarks on the corpus, each run once under cachegrind, with
# its setup (the dictionaries' load and the warm-up, measured on a one-line corpus) taken off: a
# figure that the load of a shared machine does not move. Then BM_Convert's ratio to each MeCab
# baseline that ran: BM_BareMeCab (the parse alone) and BM_MeCabText (the parse and the text
# output, as the `mecab` command writes it).
# Usage: instruction_counts.sh CONVERTER_BENCH [CORPUS] [BENCHMARK...]
# (default: BM_BareMeCab BM_MeCabText BM_Convert)
set -euo pipefail
bench=$1
corpus=${2:-${TSUZURION_BENCH_CORPUS:-/work/shared/corpus/ja_1mb.txt}}
shift $(($# < 2 ? $# : 2))
names=("$@")
[ ${#names[@]} -gt 0 ] || names=(BM_BareMeCab BM_MeCabText BM_Convert)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'あ\n' >"$work/one_line.txt"
instructions() {
  valgrind --tool=cachegrind --cache-sim=no --cachegrind-out-file=/dev/null "$bench" \
    --benchmark_filter="^$1\$" --benchmark_min_time=0 "$2" 2>&1 >/dev/null |
    awk '/I +refs:/ { gsub(",", "", $4); print $4 }'
}
declare -A counted
for name in "${names[@]}"; do
  full=$(instructions "$name" "$corpus")
  setup=$(instructions "$name" "$work/one_line.txt")
  counted[$name]=$((full - setup))
  echo "$name $(((full - setup) / 1000000))M (setup $((setup / 1000000))M)"
done
ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'
}
if [ -n "${counted[BM_Convert]:-}" ]; then
  for base in BM_MeCabText BM_BareMeCab; do
    [ -n "${counted[$base]:-}" ] &&
      echo "BM_Convert / $base: $(ratio "${counted[BM_Convert]}" "${counted[$base]}")×"
  done
fi
exit 0
