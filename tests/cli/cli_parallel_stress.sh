#!/usr/bin/env bash
# Parallel batches against a slow, bursty producer: whatever the number of workers and however the
# input arrives (a pipe written in bursts with pauses, a regular file), the output of --lines and
# --csv is byte for byte that of --jobs 1.
# Usage: cli_parallel_stress.sh TSUZURION_CLI [RUNS]   (RUNS per mode and job count, default 1)
set -u
cli=$1
runs=${2:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# Writes the lines of FILE to standard output in bursts of one line to a few hundred, each burst
# one write, with a pause of up to two milliseconds after it.
cat >"$work/producer.pl" <<'PERL'
use strict;
my ($file, $seed) = @ARGV;
open(my $in, '<:raw', $file) or die "$file: $!";
my @lines = <$in>;
srand($seed);
my @sizes = (1, 1, 2, 3, 7, 40, 300);
binmode STDOUT;
for (my $i = 0; $i < @lines;) {
  my $end = $i + $sizes[int(rand(@sizes))];
  $end = @lines if $end > @lines;
  syswrite(STDOUT, join('', @lines[$i .. $end - 1])) // exit 1;
  $i = $end;
  select(undef, undef, undef, rand() * 0.002);
}
PERL

# Input with what makes workers finish out of turn: short and long lines, blank lines, CRLF, a
# line of no reading, quoted CSV fields with line breaks inside.
cat >"$work/make_input.pl" <<'PERL'
use strict;
use utf8;
my $dir = shift;
my @words = ('東京', 'まっちゃ', '学校', '新聞をよむ', '佐藤', 'abc', '北海道の札幌市中央区', 'ー', '');
open(my $lines, '>:raw:encoding(UTF-8)', "$dir/lines.txt") or die;
open(my $csv, '>:raw:encoding(UTF-8)', "$dir/table.csv") or die;
print $csv "氏名,番号\n";
for my $i (0 .. 2999) {
  my $w = $words[$i % @words];
  print $lines $w x (1 + $i % 13), $i, $i % 17 == 0 ? "\r\n" : "\n";
  my $f = $w x (1 + $i % 11);
  print $csv $i % 23 == 0 ? "\"$f\n$i\",$i\n" : "$f$i,$i\n";
}
close($lines) or die;
close($csv) or die;
PERL
perl "$work/make_input.pl" "$work" || exit 1

for mode in lines csv; do
  input=$work/lines.txt
  [[ $mode == csv ]] && input=$work/table.csv
  "$cli" convert "--$mode" --jobs 1 --no-dictionary <"$input" >"$work/expected" 2>/dev/null
  for jobs in $(seq 1 16); do
    for run in $(seq 1 "$runs"); do
      perl "$work/producer.pl" "$input" "$((jobs * 100000 + run))" |
        "$cli" convert "--$mode" --jobs "$jobs" --no-dictionary >"$work/got" 2>/dev/null
      if ! cmp -s "$work/expected" "$work/got"; then
        echo "FAIL --$mode --jobs $jobs, run $run through a pipe: $(wc -l <"$work/got") lines," \
          "expected $(wc -l <"$work/expected")"
        failures=$((failures + 1))
      fi
      "$cli" convert "--$mode" --jobs "$jobs" --no-dictionary <"$input" >"$work/got" 2>/dev/null
      if ! cmp -s "$work/expected" "$work/got"; then
        echo "FAIL --$mode --jobs $jobs, run $run from a file"
        failures=$((failures + 1))
      fi
    done
  done
done
if ((failures > 0)); then
  echo "$failures runs differ from --jobs 1"
  exit 1
fi
echo "ok: --lines and --csv, --jobs 1 to 16, $runs run(s) each, identical to --jobs 1"
