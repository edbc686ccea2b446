#!/usr/bin/env bash
# The real tsuzurion-cli with the real MeCab reading service.
# Usage: cli_end_to_end.sh TSUZURION_CLI EXAMPLE_DICTIONARY
set -u
cli=$1
example=$2
failures=0
passes=0

check() {  # check NAME EXPECTED ACTUAL
  if [[ "$2" == "$3" ]]; then
    echo "ok   $1"
    passes=$((passes + 1))
  else
    echo "FAIL $1: expected [$2], got [$3]"
    failures=$((failures + 1))
  fi
}

check "convert" "TOUKYOUTONIIKIMASHITA" \
  "$(printf '東京都に行きました' | "$cli" convert --no-dictionary)"
check "convert keeps the final line end" "$(printf 'SHIMBUN\nX')" \
  "$(printf '新聞\n' | "$cli" convert --no-dictionary; printf X)"
check "reading" "とうきょうと" "$(printf '東京都' | "$cli" reading)"
check "convert with the example dictionary" "SATO" \
  "$(printf 'さとう' | "$cli" convert --dictionary "$example")"
check "convert --lines" "$(printf '抹茶\tまっちゃ\tMATCHA\n学校\tがっこう\tGAKKOU')" \
  "$(printf '抹茶\n学校\n' | "$cli" convert --lines --no-dictionary)"
check "romaji" "KIN'EN" "$(printf 'きんえん' | "$cli" romaji --n-apostrophe --no-dictionary)"

printf '\x82\xa0' | "$cli" convert >/dev/null 2>&1
check "invalid input status" "2" "$?"

echo "$passes passed, $failures failed"
[[ $failures -eq 0 ]]
