#!/usr/bin/env bash
# The outputs that must stay byte for byte: the corpus and a list of names and places through
# reading, convert, convert --lines and convert --csv with each option set. For every run the exit
# status and the sha256 of standard output and of standard error are compared with
# bench/data/output_checksums.txt; --update rewrites that file from the given program instead.
# Usage: output_checksums.sh [--update] [TSUZURION_CLI] [CORPUS]
# Exits 77 (skipped) when the corpus is absent.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
update=0
if [[ ${1:-} == --update ]]; then
  update=1
  shift
fi
cli=${1:-$here/../build/default/cli/tsuzurion-cli}
corpus=${2:-${TSUZURION_CORPUS:-/work/shared/corpus/ja_1mb.txt}}
names=$here/data/names_and_places.txt
stored=$here/data/output_checksums.txt
if [[ ! -r $corpus ]]; then
  echo "output_checksums: no corpus at $corpus; skipped"
  exit 77
fi

# No user.txt from the machine: an empty configuration folder, and the dictionary given explicitly.
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
export XDG_CONFIG_HOME=$config LC_ALL=C.UTF-8

run() {  # run LABEL INPUT ARGS...: one line "status stdout-sha stderr-sha LABEL"
  local label=$1 input=$2
  shift 2
  local out err status
  out=$(mktemp -p "$config") err=$(mktemp -p "$config")
  "$cli" "$@" --quiet --input "$input" >"$out" 2>"$err"
  status=$?
  printf '%s %s %s %s\n' "$status" "$(sha256sum <"$out" | cut -c1-64)" \
    "$(sha256sum <"$err" | cut -c1-64)" "$label"
  rm -f "$out" "$err"
}

option_sets=("" "--names" "--passport" "--passport=oh" "--names --passport")
all_runs() {
  local name input command options
  for name in corpus names; do
    input=$corpus
    [[ $name == names ]] && input=$names
    run "$name reading" "$input" reading --no-dictionary
    run "$name reading --names" "$input" reading --names --no-dictionary
    for command in "convert" "convert --lines --jobs 4" "convert --csv --jobs 4"; do
      for options in "${option_sets[@]}"; do
        # shellcheck disable=SC2086
        run "$name ${command% --jobs 4}${options:+ $options}" "$input" $command $options --no-dictionary
      done
    done
  done
  run "names convert --lines --names --alternatives" "$names" \
    convert --lines --names --alternatives --jobs 4 --no-dictionary
  run "names convert --lines --long-vowel --n-apostrophe" "$names" \
    convert --lines --long-vowel --n-apostrophe --jobs 4 --no-dictionary
  run "names convert --lines --passport=keep" "$names" convert --lines --passport=keep --jobs 4 --no-dictionary
  run "names convert --lines --passport with examples/user.txt" "$names" \
    convert --lines --passport --jobs 4 --dictionary "$here/../examples/user.txt"
  run "corpus convert with examples/user.txt" "$corpus" convert --dictionary "$here/../examples/user.txt"
}

if ((update)); then
  {
    echo "# exit-status stdout-sha256 stderr-sha256 run (written by bench/output_checksums.sh --update)"
    all_runs
  } >"$stored"
  echo "output_checksums: wrote $stored"
  exit 0
fi
actual=$(all_runs)
if diff <(grep -v '^#' "$stored") <(printf '%s\n' "$actual"); then
  echo "output_checksums: all $(wc -l <<<"$actual") outputs unchanged"
  exit 0
fi
echo "output_checksums: outputs differ from $stored (lines marked < stored, > now)"
exit 1
