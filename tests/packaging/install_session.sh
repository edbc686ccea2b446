#!/usr/bin/env bash
# Run by install_test.sh as an ordinary user: the installed CLI, then the installed window under
# Xvfb with openbox (start, convert, copy, close), with the settings landing in ~/.config.
set -uo pipefail
fail() { echo "FAIL: $*"; exit 1; }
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

# The window.
[[ "$(tsuzurion --version)" == "tsuzurion "* ]] || fail "tsuzurion --version"
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; wait 2>/dev/null; rm -rf "$work"' EXIT
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 200); do [[ -s "$work/display" ]] && break; sleep 0.05; done
[[ -s "$work/display" ]] || fail "Xvfb did not start"
export DISPLAY=":$(head -1 "$work/display")"
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 200); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.05; done

QT_QPA_PLATFORM=xcb /usr/bin/tsuzurion >"$work/program.log" 2>&1 &
app=$!
pids+=("$app")
win=$(timeout 30 xdotool search --sync --onlyvisible --name '^ツヅリオン$' | head -1)
[[ -n $win ]] || fail "the window did not appear: $(cat "$work/program.log")"
sleep 0.5
read -r cx cy < <(xwininfo -id "$win" |
  awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
printf '新聞' | xclip -selection clipboard -i
sleep 0.2
xdotool mousemove $((cx + 100)) $((cy + 40)) click 1 key ctrl+v
xdotool mousemove $((cx + 262)) $((cy + 332)) click 1   # 一括変換
sleep 0.5
xdotool mousemove $((cx + 368)) $((cy + 332)) click 1   # 結果をｺﾋﾟｰ
for _ in $(seq 100); do
  [[ "$(xclip -selection clipboard -o 2>/dev/null)" == SHIMBUN ]] && break
  sleep 0.05
done
got=$(xclip -selection clipboard -o 2>/dev/null)
[[ $got == SHIMBUN ]] || fail "the window converted 新聞 to '$got'"
[[ ! -e $config/tsuzurion.ini ]] || fail "settings written before the close"
wmctrl -i -c "$win"
for _ in $(seq 200); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
kill -0 "$app" 2>/dev/null && fail "the window did not close"
grep -q '^X=' "$config/tsuzurion.ini" 2>/dev/null || fail "closing wrote no $config/tsuzurion.ini"
echo "ok: the window from /usr/bin converted 新聞 to $got and saved $config/tsuzurion.ini"
