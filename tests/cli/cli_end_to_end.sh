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
check "convert with the example dictionary" "SATOU KOUNO" \
  "$(printf '佐藤 河野' | "$cli" convert --dictionary "$example")"
check "convert --lines" "$(printf '抹茶\tまっちゃ\tMATCHA\n学校\tがっこう\tGAKKOU')" \
  "$(printf '抹茶\n学校\n' | "$cli" convert --lines --no-dictionary)"
check "convert --lines --names" "$(printf '陽菜\tひな\tHINA\n大翔\tひろと\tHIROTO')" \
  "$(printf '陽菜\n大翔\n' | "$cli" convert --lines --names --no-dictionary)"
check "convert --lines --names --alternatives" "$(printf '本町\tほんまち\tHOMMACHI\tほんちょう/もとまち')" \
  "$(printf '本町\n' | "$cli" convert --lines --names --alternatives --no-dictionary)"
check "romaji" "KIN'EN" "$(printf 'きんえん' | "$cli" romaji --n-apostrophe --no-dictionary)"

check "variant kanji" "TAKAHASHI YAMAZAKI" \
  "$(printf '髙橋 山﨑' | "$cli" convert --no-dictionary)"
printf '𩸽' | "$cli" convert --no-dictionary >/dev/null 2>&1
check "unread kanji status" "1" "$?"
check "unread kanji message" "tsuzurion-cli: 1 行目に読めない文字があります: 𩸽 (no reading for these characters at line 1)" \
  "$(printf '𩸽' | "$cli" convert --no-dictionary 2>&1 >/dev/null)"
names='井上\n佐藤\n妹尾\n松浦\n大野\n'
check "convert --lines --passport" "$(printf 'INOUE\nSATO\nSENOO\nMATSUURA\nONO')" \
  "$(printf "$names" | "$cli" convert --lines --passport --no-dictionary | cut -f3)"
check "convert --lines --passport=oh" "$(printf 'INOUE\nSATOH\nSENOO\nMATSUURA\nOHNO')" \
  "$(printf "$names" | "$cli" convert --lines --passport=oh --no-dictionary | cut -f3)"
check "convert --passport keeps the reading" "$(printf 'いのうえ\nさとう\nせのお\nまつうら\nおおの')" \
  "$(printf "$names" | "$cli" convert --lines --passport --no-dictionary | cut -f2)"
check "convert --passport" "TOKYOTONIIKIMASHITA" \
  "$(printf '東京都に行きました' | "$cli" convert --passport --no-dictionary)"
check "passport mode with the example dictionary" "SATO KOHNO" \
  "$(printf '佐藤 河野' | "$cli" convert --passport --dictionary "$example")"

printf '\x82\xa0' | "$cli" convert >/dev/null 2>&1
check "invalid input status" "2" "$?"

# Write and read errors: one line on standard error and a failing status, never an abort.
for args in "romaji" "reading" "convert" "convert --lines" "convert --csv" "--help"; do
  if [[ $args == --help ]]; then
    message=$("$cli" --help 2>&1 >/dev/full)
  else
    # shellcheck disable=SC2086
    message=$(printf 'あ\n' | "$cli" $args --no-dictionary 2>&1 >/dev/full)
  fi
  status=$?
  check "$args > /dev/full status" "2" "$status"
  check "$args > /dev/full message" "1" "$(grep -c 'cannot write output' <<<"$message")"
done
"$cli" romaji < / >/dev/null 2>&1
check "folder as input" "2" "$?"
"$cli" convert <&- >/dev/null 2>&1
check "closed input" "2" "$?"

# A slow producer: each line comes out before the next goes in.
first=$( (printf '東京\n'; sleep 2; printf '大阪\n') | "$cli" convert --lines --no-dictionary |
  { IFS= read -r line; date +%s; echo "$line" >&2; cat >/dev/null; } 2>/dev/null)
check "a line comes out before the input ends" "1" "$(( $(date +%s) - first >= 1 ))"
# romaji too streams its lines.
first=$( (printf 'とうきょう\n'; sleep 2; printf 'おおさか\n') | "$cli" romaji --no-dictionary |
  { IFS= read -r line; date +%s; cat >/dev/null; })
check "a romaji line comes out before the input ends" "1" "$(( $(date +%s) - first >= 1 ))"
# The same for CSV whose encoding is told by its first Japanese bytes.
first=$( (printf '氏名,住所\n山田,東京都千代田区丸の内\n鈴木,大阪府大阪市北区梅田\n'; sleep 2; printf '田中,x\n') |
  "$cli" convert --csv --no-dictionary | { IFS= read -r line; date +%s; cat >/dev/null; })
check "a CSV record comes out before the input ends" "1" "$(( $(date +%s) - first >= 1 ))"

# An Excel-style CSV: code page 932, CRLF, a quoted line break, a header.
csv=$(mktemp)
printf '社員番号,氏名,住所\r\n1,山田太郎,"東京都千代田区\r\n1-1"\r\n2,"佐藤, 花子",大阪\r\n' |
  iconv -f UTF-8 -t CP932 >"$csv"
check "CP932 CSV" "$(printf '社員番号,氏名,住所,よみ,ローマ字\r\n1,山田太郎,"東京都千代田区\r\n1-1",やまだたろう,YAMADATAROU\r\n2,"佐藤, 花子",大阪,"さとう, はなこ","SATOU, HANAKO"\r\nX')" \
  "$("$cli" convert --csv --column 氏名 --jobs 3 --no-dictionary <"$csv" | iconv -f CP932 -t UTF-8; printf X)"

# The HR office's Excel export: the reading the employee gave in フリガナ, family and given name
# apart, and the rows whose kanji the analyser reads otherwise marked.
hr=$(mktemp)
trap 'rm -f "$csv" "$hr"' EXIT
printf '氏名,フリガナ,部署\r\n大谷翔平,オオタニ ショウヘイ,営業\r\n佐藤太郎,ｻﾄｳ ﾀﾛｳ,総務\r\n子牛,コウシ,x\r\n' |
  iconv -f UTF-8 -t CP932 >"$hr"
check "office CSV from the kana column" "$(printf '\xEF\xBB\xBF氏名,フリガナ,部署,よみ,姓ローマ字,名ローマ字,状態\r\n大谷翔平,オオタニ ショウヘイ,営業,おおたに しょうへい,Otani,Shohei,\r\n佐藤太郎,ｻﾄｳ ﾀﾛｳ,総務,さとう たろう,Sato,Taro,\r\n子牛,コウシ,x,こうし,Koushi,,\r\nX')" \
  "$("$cli" convert --csv "$hr" --column 氏名 --kana-column フリガナ --names --passport \
    --name-columns --case title --status-column --output-encoding utf-8 --no-dictionary; printf X)"
# 子牛 is こ + うし to the analyser, so its う is no long vowel; the kana rule alone says KOSHI.
check "kana rule alone" "KOSHI" "$(printf 'コウシ' | "$cli" romaji --passport)"
# 大谷翔平 is read おおたに as its kana says; 子牛 is an ordinary word, read as the kana says too.
# Names whose reading is clearly ahead are not marked for checking.
check "office CSV checked against the kana column" "$(printf '\n\n\nX')" \
  "$("$cli" convert --csv "$hr" --column 氏名 --kana-column 2 --check-kana --names \
    --columns status --output-encoding utf-8 --no-dictionary | tail -n +2 | tr -d '\r' |
    cut -d, -f4; printf X)"

# A name no source lists is read kanji by kanji, and the status column says so.
check "guessed name in the status column" "guessed" \
  "$(printf '氏名\n鏘葵\n' | "$cli" convert --csv --names --status-column --no-dictionary |
    tail -n 1 | tr -d '\r' | cut -d, -f4)"
check "convert --spaced" "TOUKYOUTO NI IKIMASHITA" \
  "$(printf '東京都に行きました' | "$cli" convert --spaced --no-dictionary)"
check "convert --lines --spaced" "$(printf '本を読んでいる。\tほんをよんでいる。\tHON O YONDEIRU｡')" \
  "$(printf '本を読んでいる。\n' | "$cli" convert --lines --spaced --no-dictionary)"
check "passport mode keeps its own blanks" \
  "$(printf '東京都に行きました' | "$cli" convert --passport --no-dictionary)" \
  "$(printf '東京都に行きました' | "$cli" convert --spaced --passport --no-dictionary)"

echo "$passes passed, $failures failed"
[[ $failures -eq 0 ]]
