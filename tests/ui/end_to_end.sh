#!/usr/bin/env bash
# The real program under Xvfb with openbox: paste, convert, copy, read the clipboard back; drag by
# the window body; close and find the settings written; start again there; leave by "終了" and
# find the file unchanged. Usage: end_to_end.sh path/to/tsuzurion [names|no-names]
# (no-names leaves out names mode, whose first use builds the names index cache).
set -uo pipefail
program=$1
names_step=${2:-names}
for tool in Xvfb openbox xdotool xclip wmctrl xwininfo; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done

work=$(mktemp -d /tmp/tsuzurion-e2e-XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
source "$(dirname "$0")/x_session.sh"

# The settings file follows the executable, so run a copy in a folder of our own.
cp "$program" "$work/tsuzurion"
ini="$work/tsuzurion.ini"
# Nothing of the user running the tests is read: no user.txt from their settings folder.
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"

start_x_session "$work"

app_pid=
start_program() {
  (cd / && QT_QPA_PLATFORM=xcb "$work/tsuzurion" >>"$work/program.log" 2>&1) &
  app_pid=$!
  pids+=("$app_pid")
  win=$(find_main_window)
  [[ -n "$win" ]] || fail "the window did not appear"
  # Let openbox finish placing and framing it.
  for _ in $(seq 100); do
    xwininfo -id "$win" -frame >/dev/null 2>&1 && break
    sleep 0.05
  done
  sleep 0.3
}
origin() { client_origin "$win"; }
wait_exit() {
  for _ in $(seq 200); do kill -0 "$app_pid" 2>/dev/null || return 0; sleep 0.05; done
  fail "the program did not end"
}
ini_value() { tr -d '\r' <"$ini" | awk -F= -v k="$1" '$1==k{print $2}'; }
origin_is() { [[ "$(origin)" == "$1 $2" ]]; }

# 1. Paste, convert, copy.
start_program
grep -q 'sys.dic' "/proc/$app_pid/maps" && fail "the MeCab dictionary was loaded before the first conversion"
read -r cx cy < <(origin)
printf '東京都に行きました' | xclip -selection clipboard -i
sleep 0.2
xdotool mousemove $((cx + 100)) $((cy + 40)) click 1
xdotool key ctrl+v
xdotool mousemove $((cx + 262)) $((cy + 332)) click 1   # 一括変換
sleep 0.5
xdotool mousemove $((cx + 368)) $((cy + 332)) click 1   # 結果をｺﾋﾟｰ
eventually clipboard_is "TOUKYOUTONIIKIMASHITA"
got=$(xclip -selection clipboard -o 2>/dev/null)
[[ "$got" == "TOUKYOUTONIIKIMASHITA" ]] || fail "clipboard holds '$got'"
echo "ok: paste, convert and copy gave $got"

# 1b. Names mode over the installed names sources: a full name typed without a blank is split in
# the reading and the romaji. The index cache is built in a folder of our own.
if [[ $names_step == names ]]; then
  xdotool mousemove $((cx + 240)) $((cy + 370)) click 1   # 人名・地名として読む
  printf '佐藤陽翔' | xclip -selection clipboard -i
  sleep 0.2
  xdotool mousemove $((cx + 100)) $((cy + 40)) click 1
  xdotool key ctrl+a ctrl+v
  xdotool mousemove $((cx + 262)) $((cy + 332)) click 1   # 一括変換
  xdotool mousemove $((cx + 368)) $((cy + 332)) click 1   # 結果をｺﾋﾟｰ
  # The first use builds the index: give it longer than `eventually` does.
  for _ in $(seq 300); do clipboard_is "SATOU HARUTO" && break; sleep 0.1; done
  clipboard_is "SATOU HARUTO" ||
    fail "names mode gave '$(xclip -selection clipboard -o 2>/dev/null)'"
  xdotool mousemove $((cx + 240)) $((cy + 370)) click 1   # off again
  echo "ok: names mode split 佐藤陽翔 into SATOU HARUTO"
fi

# 2. Drag by the window body (the strip between the input and reading panes).
read -r x0 y0 < <(origin)
xdotool mousemove $((x0 + 20)) $((y0 + 95)) mousedown 1
for step in 1 2 3 4 5 6 7 8 9 10; do
  xdotool mousemove $((x0 + 20 + step * 7)) $((y0 + 95 + step * 4))
  sleep 0.02
done
xdotool mouseup 1
eventually origin_is $((x0 + 70)) $((y0 + 40))
read -r x1 y1 < <(origin)
[[ $((x1 - x0)) -eq 70 && $((y1 - y0)) -eq 40 ]] || fail "drag moved the window by $((x1 - x0)),$((y1 - y0)), not 70,40"
echo "ok: the drag moved the window by 70,40"

# 3. Switch the long-vowel option on and close with the window manager's Close.
xdotool mousemove $((x1 + 22)) $((y1 + 374)) click 1   # Check1
sleep 0.2
[[ -e "$ini" ]] && fail "the settings file exists before any close"
wmctrl -i -c "$win"
wait_exit
[[ -e "$ini" ]] || fail "closing wrote no settings file"
[[ -n "$(ini_value X)" && -n "$(ini_value Y)" ]] || fail "settings file lacks the position: $(cat "$ini")"
[[ "$(ini_value CYOON)" == 1 && "$(ini_value N)" == 0 ]] || fail "options not saved: $(cat "$ini")"
echo "ok: closing saved X=$(ini_value X) Y=$(ini_value Y) CYOON=1 N=0"
saved=$(cat "$ini")

# 4. Start again: the window comes back where it was.
start_program
eventually origin_is "$x1" "$y1"
read -r x2 y2 < <(origin)
[[ "$x2" -eq "$x1" && "$y2" -eq "$y1" ]] || fail "restarted at $x2,$y2, closed at $x1,$y1"
echo "ok: the window came back at $x2,$y2"

# 4b. The version dialog asks the window manager for no minimize or maximize box (the Motif
# hints' functions and decorations), only for the close box.
xdotool mousemove $((x2 + 10)) $((y2 + 95)) click 3
sleep 0.3
xdotool key Down Return
dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^バージョン情報$' | head -1)
[[ -n "$dialog" ]] || fail "the version dialog did not appear"
read -r _ functions decorations _ < <(xprop -id "$dialog" _MOTIF_WM_HINTS | tr -d ',' | awk -F'= ' '{print $2}')
(( (functions & 0x18) == 0 && (decorations & 0x60) == 0 && (functions & 0x20) != 0 )) ||
  fail "the version dialog asks for functions $functions, decorations $decorations"
xdotool key Return
eventually bash -c "! xdotool search --onlyvisible --name '^バージョン情報$' >/dev/null" ||
  fail "Enter did not close the version dialog"
echo "ok: the version dialog asks for the close box only"

# 5. Move it, then leave by the button "終了": the file stays as it was.
xdotool mousemove $((x2 + 20)) $((y2 + 95)) mousedown 1
for step in 1 2 3 4 5; do
  xdotool mousemove $((x2 + 20 + step * 8)) $((y2 + 95 + step * 6))
  sleep 0.02
done
xdotool mouseup 1
sleep 0.3
read -r x3 y3 < <(origin)
[[ "$x3" -ne "$x2" || "$y3" -ne "$y2" ]] || fail "the second drag did not move the window"
xdotool mousemove $((x3 + 470)) $((y3 + 332)) click 1   # 終了
wait_exit
[[ "$(cat "$ini")" == "$saved" ]] || fail "the exit button changed the settings file"
echo "ok: the exit button left the settings file unchanged"
