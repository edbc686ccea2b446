#!/usr/bin/env bash
# The bash completion of tsuzurion-cli against the real tool's --help.
# Usage: completion_test.sh COMPLETION_FILE TSUZURION_CLI
set -u
source "$1"
cli=$2
failures=0
complete_words() {  # complete_words WORD...: the last word is the one being completed
  COMP_WORDS=("$cli" "$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _tsuzurion_cli 2>/dev/null
  echo "${COMPREPLY[*]}"
}
check() {  # check EXPECTED WORD...
  local expected=$1
  shift
  local got
  got=$(complete_words "$@")
  if [[ $got == "$expected" ]]; then
    echo "ok   [$*] -> $got"
  else
    echo "FAIL [$*]: expected [$expected], got [$got]"
    failures=$((failures + 1))
  fi
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
touch "$work/names.txt" "$work/user.txt"

check "convert" conv
check "--help --version --paths" --
check "--lines --long-vowel" convert --l
check "--guess-unread" reading --g
check "--no-dictionary" romaji --no-d
check "$work/names.txt" convert --dictionary "$work/n"
check "$work/user.txt" convert --dictionary = "$work/u"  # as bash splits --dictionary=
# The values an option takes, with a blank or an "=" before them.
check "utf-8 cp932" convert --csv --encoding ""
check "cp932" convert --csv --encoding c
check "utf-8 cp932" convert --csv --output-encoding = ""
check "stop skip keep" convert --csv --on-error ""
check "skip" convert --csv --on-error = sk
check "upper title" romaji --case ""
check "family-given given-family" convert --names --order ""
# --passport takes its style only after "=" (the word being completed may be the "=" itself);
# with a blank, the next word is the input file.
check "omit oh keep" convert --passport = ""
check "omit oh keep" convert --passport =
check "omit" convert --passport = om
check "$work/names.txt" convert --passport "$work/n"
# File names where a file is expected, and only there.
check "$work/names.txt" convert --input "$work/n"
check "$work/user.txt" convert --csv --output "$work/u"
check "$work/names.txt" convert --csv --encoding = cp932 "$work/n"
check "" convert --csv --column "$work/n"
check "" convert --jobs "$work/n"
check "" convert --csv --status-column = "$work/n"
check "$work/names.txt" convert --csv --output "$work/n"
check "$work/names.txt" convert --input = "$work/n"
check "title" convert --case t
check "upper title" romaji --case ""
check "given-family" convert --names --order g
check "--ascii" convert --asc
check "katakana" convert --csv --reading-output k
check "--kana-column" convert --csv --kana-c
# Every subcommand the tool lists is offered.
subs=$(complete_words "")
for sub in romaji reading convert; do
  [[ " $subs " == *" $sub "* ]] || { echo "FAIL: $sub not offered: $subs"; failures=$((failures + 1)); }
done
[[ $failures -eq 0 ]]
