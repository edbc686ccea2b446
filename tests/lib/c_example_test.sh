#!/usr/bin/env bash
# examples/convert.c: lines in, reading<TAB>romaji out; its options; a bad line on its own.
# Usage: c_example_test.sh CONVERT_PROGRAM
set -uo pipefail
program=$1
fail() { echo "FAIL: $*"; exit 1; }
got=$(printf '井上陽子\n佐藤\n\n' | "$program")
expected=$(printf 'いのうえ ようこ\tINOUE YOKO\nさとう\tSATO\n\t')
[[ $got == "$expected" ]] || fail "names, passport omit: '$got'"
got=$(printf '東京都\n' | "$program" --plain)
[[ $got == "$(printf 'とうきょうと\tTOUKYOUTO')" ]] || fail "--plain: '$got'"
got=$(printf '\xff\n大野\n' | "$program" 2>/dev/null)
status=$?
[[ $status -eq 1 && $got == "$(printf '\nおおの\tONO')" ]] || fail "bad UTF-8 line: status $status, '$got'"
echo "ok: the C example converts lines"
