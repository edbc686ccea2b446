#!/usr/bin/env bash
# Takes the README's screenshots under Xvfb with openbox: the main window after a real conversion
# (docs/main-window.png), the version dialog (docs/version-dialog.png) and, in names mode, the
# reading pane's menu on a given name with the sources of its readings (docs/names-menu.png).
# Usage: docs/take-screenshots.sh [path/to/tsuzurion [output folder]]
# With QT_SCALE_FACTOR=2 in the environment the window is drawn at twice the size.
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/default/ui/tsuzurion}
out=${2:-docs}
scale=${QT_SCALE_FACTOR:-1}
at() { echo $(($1 * scale)); }
work=$(mktemp -d /tmp/tsuzurion-shots-XXXXXX)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null; rm -rf "$work"' EXIT
cp "$program" "$work/tsuzurion"
# The settings of the user running the script are not the screenshots' business.
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 $(at 1024)x$(at 768)x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
while [[ ! -s "$work/display" ]]; do sleep 0.05; done
export DISPLAY=":$(head -1 "$work/display")"
openbox >/dev/null 2>&1 &
pids+=($!)
until wmctrl -m >/dev/null 2>&1; do sleep 0.05; done

"$work/tsuzurion" >/dev/null 2>&1 &
pids+=($!)
win=$(xdotool search --sync --onlyvisible --name '^ツヅリオン$' | head -1)
sleep 0.5
read -r cx cy < <(xwininfo -id "$win" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
printf '東京都に行きました。\n新聞を読んでラーメンを食べた。' | xclip -selection clipboard -i
xdotool mousemove $((cx + $(at 100))) $((cy + $(at 40))) click 1 key ctrl+v
xdotool mousemove $((cx + $(at 262))) $((cy + $(at 332))) click 1
sleep 0.5
xdotool mousemove $((cx + $(at 600))) $((cy + $(at 600)))
sleep 0.2

# The frame window is the parent openbox put the client in.
frame=$(xwininfo -id "$win" -tree | awk '/Parent window id/{print $4}')
import -window "$frame" "$out/main-window.png"

xdotool mousemove $((cx + $(at 20))) $((cy + $(at 95))) click 3
sleep 0.3
xdotool key Down Return
dialog=$(xdotool search --sync --onlyvisible --name '^バージョン情報$' | head -1)
sleep 0.5
dframe=$(xwininfo -id "$dialog" -tree | awk '/Parent window id/{print $4}')
import -window "$dframe" "$out/version-dialog.png"
xdotool key Return
sleep 0.5

# Names mode: a full name typed without a blank, then the menu on its given name.
xdotool mousemove $((cx + $(at 240))) $((cy + $(at 370))) click 1
printf '佐藤陽翔\n大谷翔平' | xclip -selection clipboard -i
xdotool mousemove $((cx + $(at 100))) $((cy + $(at 40))) click 1 key ctrl+a ctrl+v
xdotool mousemove $((cx + $(at 262))) $((cy + $(at 332))) click 1
sleep 10
xdotool mousemove $((cx + $(at 60))) $((cy + $(at 120))) click 3
sleep 0.5
import -window root -crop $(at 700)x$(at 420)+$((cx - $(at 10)))+$((cy - $(at 30))) "$out/names-menu.png"
xdotool key Escape
echo "wrote $out/main-window.png, $out/version-dialog.png and $out/names-menu.png"
