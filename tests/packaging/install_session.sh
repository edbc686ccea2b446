#!/usr/bin/env bash
# Run by install_test.sh as an ordinary user: the installed CLI, then the installed window under
# Xvfb with openbox (start, convert, copy, close), with the settings landing in ~/.config.
set -uo pipefail
fail() { echo "FAIL: $*"; exit 1; }
source "$(dirname "$0")/x_session.sh"
cd "$HOME"
config=$HOME/.config/tsuzurion

# The command-line tool.
[[ "$(tsuzurion-cli --version)" == "tsuzurion-cli "* ]] || fail "tsuzurion-cli --version"
got=$(printf '東京都に行きました' | /usr/bin/tsuzurion-cli convert)
[[ $got == TOUKYOUTONIIKIMASHITA ]] || fail "convert gave '$got'"
# The installed example is never read by itself ...
got=$(printf 'さとう' | tsuzurion-cli convert)
[[ $got == SATOU ]] || fail "without a user.txt, さとう gave '$got'"
# ... only once the user copies it into the settings folder.
mkdir -p "$config"
cp /usr/share/tsuzurion/examples/user.txt "$config/user.txt"
got=$(printf 'おたに' | tsuzurion-cli convert)
[[ $got == OHTANI ]] || fail "with the example in $config, おたに gave '$got'"
tsuzurion-cli --paths | grep -qF "$config/user.txt  (" || fail "--paths: $(tsuzurion-cli --paths)"
rm "$config/user.txt"
echo "ok: tsuzurion-cli from /usr/bin converts, and finds user.txt in $config"

# The library: a C program built against the -dev package with pkg-config, and the Python module.
if [[ -n ${TSUZURION_LIBRARY_PACKAGES:-} ]]; then
  build=$(mktemp -d)
  # shellcheck disable=SC2046
  cc -o "$build/convert" /usr/share/doc/libtsuzurion-dev/examples/convert.c \
    $(pkg-config --cflags --libs tsuzurion) || fail "the C example does not build with pkg-config"
  got=$(printf '井上陽子\n' | "$build/convert")
  [[ $got == "$(printf 'いのうえ ようこ\tINOUE YOKO')" ]] || fail "the C example gave '$got'"
  got=$(cd "$build" && python3 -c 'import tsuzurion; print(tsuzurion.Converter(names=True, passport="omit").convert("井上陽子").romaji)')
  [[ $got == "INOUE YOKO" ]] || fail "the Python module gave '$got'"
  rm -rf "$build"
  echo "ok: a C program built with pkg-config tsuzurion and the Python module convert 井上陽子"
fi

# The window.
[[ "$(tsuzurion --version)" == "tsuzurion "* ]] || fail "tsuzurion --version"
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; wait 2>/dev/null; rm -rf "$work"' EXIT
start_x_session "$work"

QT_QPA_PLATFORM=xcb /usr/bin/tsuzurion >"$work/program.log" 2>&1 &
app=$!
pids+=("$app")
win=$(find_main_window)
[[ -n $win ]] || fail "the window did not appear: $(cat "$work/program.log")"
sleep 0.5
read -r cx cy < <(client_origin "$win")
printf '新聞' | xclip -selection clipboard -i
sleep 0.2
xdotool mousemove $((cx + 100)) $((cy + 40)) click 1 key ctrl+v
xdotool mousemove $((cx + 262)) $((cy + 332)) click 1   # 一括変換
sleep 0.5
xdotool mousemove $((cx + 368)) $((cy + 332)) click 1   # 結果をｺﾋﾟｰ
eventually clipboard_is SHIMBUN
got=$(xclip -selection clipboard -o 2>/dev/null)
[[ $got == SHIMBUN ]] || fail "the window converted 新聞 to '$got'"
[[ ! -e $config/tsuzurion.ini ]] || fail "settings written before the close"
wmctrl -i -c "$win"
for _ in $(seq 200); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
kill -0 "$app" 2>/dev/null && fail "the window did not close"
grep -q '^X=' "$config/tsuzurion.ini" 2>/dev/null || fail "closing wrote no $config/tsuzurion.ini"
echo "ok: the window from /usr/bin converted 新聞 to $got and saved $config/tsuzurion.ini"
