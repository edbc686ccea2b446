# Shared by the window tests (sourced): an X server (Xvfb) with openbox in a folder of the test's
# own, and the small steps that drive the window. The caller defines fail() and keeps the
# background processes in the array pids, which it kills when it ends.

# start_x_session FOLDER: Xvfb and openbox up, DISPLAY exported; logs go to FOLDER.
start_x_session() {
  local folder=$1
  exec 3>"$folder/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$folder/xvfb.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 200); do [[ -s "$folder/display" ]] && break; sleep 0.05; done
  [[ -s "$folder/display" ]] || fail "Xvfb did not start"
  export DISPLAY=":$(head -1 "$folder/display")"
  openbox >"$folder/openbox.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 200); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.05; done
  wmctrl -m >/dev/null 2>&1 || fail "openbox did not start"
}

# The main window once it is shown, or nothing after 30 seconds.
find_main_window() {
  timeout 30 xdotool search --sync --onlyvisible --name '^ツヅリオン$' | head -1
}

# client_origin WINDOW: the absolute position of its client area, "X Y".
client_origin() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}'
}

# eventually CMD...: retries CMD for up to five seconds, for what the program does a little later.
eventually() {
  for _ in $(seq 100); do "$@" && return 0; sleep 0.05; done
  return 1
}

clipboard_is() { [[ "$(xclip -selection clipboard -o 2>/dev/null)" == "$1" ]]; }
