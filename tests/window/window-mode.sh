#!/usr/bin/env bash
# The game in a real X window, as `make play` shows it: an Xvfb server on a display number it
# picks itself, clicks and keys sent through X, a resize, a minimise and a restore.
#   window-mode.sh GAME ASSET_DIR
# Exit 0 when every check passes, 77 (skipped) only when Xvfb or xdotool is missing, 1 otherwise.
# Every path takes the server and the game down again.
set -u
game=$1
assets=$2

for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (see the Window checks group of deps/debian-packages.txt)"
    exit 77
  fi
done

# Design position of the level's pause button (top right; x counted from the right edge, where
# the HUD keeps it at any width) and the window it is clicked in.
readonly PAUSE_FROM_RIGHT=59 PAUSE_Y=592
readonly WIDE_W=1280 WIDE_H=720

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill -TERM "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() {
  echo "FAILED: $*"
  if [ -f "$work/err" ]; then
    echo "--- the game's standard error (last lines):"
    grep -v '^ALSA' "$work/err" | tail -n 30
  fi
  exit 1
}

# Waits up to $1 tenths of a second for the command after it to succeed.
wait_for() {
  local tenths=$1
  shift
  for ((i = 0; i < tenths; ++i)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

nonempty() { [ -s "$1" ]; }
count_of() {
  local n
  n=$(grep -c "\"event\":\"$1\"" "$data/analytics.jsonl" 2>/dev/null)
  echo "${n:-0}"
}
at_least() { [ "$(count_of "$1")" -ge "$2" ]; }
logged() { grep -q "$1" "$work/err"; }
# True when a line with $2 follows a line with $1.
logged_after() {
  local first
  first=$(grep -n "$1" "$work/err" | head -n 1 | cut -d: -f1)
  [ -n "$first" ] && tail -n +"$first" "$work/err" | grep -q "$2"
}
x() { timeout 10 xdotool "$@"; }
gone() { ! kill -0 "$game_pid" 2>/dev/null; }

# Xvfb writes the display number it found free to the descriptor.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" \
  >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
wait_for 100 nonempty "$work/display" || fail "Xvfb did not start: $(tail -n 3 "$work/xvfb.log")"
export DISPLAY=":$(head -n 1 "$work/display")"
export TOLVANE_ASSET_DIR=$assets SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
unset WAYLAND_DISPLAY
# Leak detection stays on: libdbus's own allocation (SDL's X11 input-method support starts it)
# is suppressed by module name in the build's LeakSanitizer suppressions.

# start_game DATA_DIR [OPTIONS]
start_game() {
  data=$1
  shift
  "$game" --level 1 --debug --ads=none --data-dir "$data" "$@" >"$work/out" 2>"$work/err" &
  game_pid=$!
}

# Waits for the game's exit (up to $1 tenths) and returns its status.
finish_game() {
  wait_for "$1" gone || fail "the game did not end"
  wait "$game_pid"
  local status=$?
  game_pid=""
  return $status
}

# 1. A short run ends by itself at its frame count, drawn in a window; its last frame is the
#    screenshot asked for, at the window's size.
start_game "$work/data-short" --frames 30 --screenshot "$work/window.png"
finish_game 300 || fail "a 30-frame window run exited with status $?"
logged "window: 30 frames" || fail "no summary of 30 window frames"
[ "$(identify -format '%wx%h' "$work/window.png" 2>/dev/null)" = 960x640 ] ||
  fail "the window run wrote no 960x640 screenshot"
# The picture shows the level: the HUD's pause button at the top right is not the black clear.
[ "$(convert "$work/window.png" -crop 60x60+880+20 -format '%[fx:maxima.intensity>0.2]' info:)" = 1 ] ||
  fail "the window screenshot is blank where the pause button is"
# Where OpenGL runs on the CPU (Xvfb's is Mesa's llvmpipe), the automatic choice drew that
# frame with the software renderer; --renderer opengl still gets OpenGL.
if logged "a software rasterizer; SDL's software renderer draws instead"; then
  logged "window: 30 frames.*(software, 960x640)" || fail "OpenGL on the CPU was kept: $(grep 'window' "$work/err")"
  start_game "$work/data-gl" --frames 30 --renderer opengl
  finish_game 300 || fail "a 30-frame run with --renderer opengl exited with status $?"
  logged "window: 30 frames.*(opengl, 960x640)" || fail "--renderer opengl did not draw with OpenGL"
fi
# The same with SDL's software renderer drawing to the window, the fallback without GL.
SDL_RENDER_DRIVER=software start_game "$work/data-software" --frames 30
finish_game 300 || fail "a 30-frame run with the software renderer exited with status $?"
logged "window: 30 frames.*(software, 960x640)" || fail "no summary of 30 software-rendered frames"

# 2. Input through X, then an orderly quit.
start_game "$work/data"
window=""
find_window() { window=$(x search --onlyvisible --name '^Tolvane$' 2>/dev/null | head -n 1); [ -n "$window" ]; }
wait_for 150 find_window || fail "no game window appeared"
wait_for 150 at_least LevelStart 1 || fail "level 1 did not start"

# Escape is the Back key: in a running level it opens the pause path (one GamePause), and
# pressed again it resumes the level.
x windowfocus "$window" 2>/dev/null
press_back() { x key --window "$window" Escape; }
retry_until() {
  local what=$1 target=$2
  shift 2
  for _ in 1 2 3 4 5; do
    "$@"
    wait_for 10 at_least "$what" "$target" && return 0
  done
  return 1
}
retry_until GamePause 1 press_back || fail "Escape did not reach the level as the Back key"
sleep 0.3 # past the level's click delay
press_back

# The window resized to 16:9 keeps the height at 640 points: the pause button is found in the
# top right corner, at its design distance from it scaled by 720 / 640.
x windowsize --sync "$window" "$WIDE_W" "$WIDE_H" 2>/dev/null || true
# Laid out again for the wider view: no black band down the new right edge.
sleep 0.5
black_share() {
  import -window "$window" "$work/wide.png" 2>/dev/null || return 1
  convert "$work/wide.png" -crop "8x${WIDE_H}+$((WIDE_W - 8))+0" +repage -fx 'max(r,max(g,b))' \
    -threshold 0 -negate -format '%[fx:mean]' info: 2>/dev/null
}
share=$(black_share) || fail "no picture of the resized window"
awk -v s="$share" 'BEGIN { exit !(s < 0.01) }' ||
  fail "the right edge of the resized ${WIDE_W}x${WIDE_H} window is $(awk -v s="$share" 'BEGIN { printf "%d", s * 100 }')% black"
scale_x=$(awk -v w="$WIDE_W" -v h="$WIDE_H" -v x="$PAUSE_FROM_RIGHT" 'BEGIN { printf "%d", w - x * h / 640 }')
scale_y=$(awk -v h="$WIDE_H" -v y="$PAUSE_Y" 'BEGIN { printf "%d", (640 - y) * h / 640 }')
click_pause() {
  sleep 0.3
  x mousemove --window "$window" "$scale_x" "$scale_y" click 1
}
retry_until GamePause 2 click_pause || fail "a click on the pause button at ($scale_x, $scale_y) of the ${WIDE_W}x${WIDE_H} window did not reach the level"
# The click opened the pause popup; Back closes it again and the level runs on.
times_logged() { grep -c "$1" "$work/err"; }
resumed_at_least() { [ "$(times_logged 'aaa level resumed')" -ge "$1" ]; }
sleep 0.3 # past the click delay
press_back
wait_for 30 resumed_at_least 2 || fail "Back did not close the pause popup"
sleep 0.3 # a background pause within the click delay of that Back would be dropped

# Minimised (unmapped) the application goes to the background; shown and focused again it
# comes back.
x windowunmap --sync "$window"
wait_for 50 logged "entered background" || fail "minimising did not send the application to the background"
x windowmap --sync "$window"
x windowfocus "$window" 2>/dev/null
wait_for 50 logged_after "entered background" "entered foreground" || fail "restoring did not bring the application back"
# Back from the background the level waits under the pause popup the background opened, and
# its Continue (centred 85 points above the bottom) resumes it.
at_least GamePause 3 || fail "going to the background did not pause the running level"
logged_after "entered background" "aaa level paused under the pause popup" ||
  fail "going to the background did not open the pause popup"
sleep 1
[ "$(times_logged 'aaa level resumed')" -eq 2 ] || fail "the level ran on after the foreground without its popup"
cont_x=$((WIDE_W / 2))
cont_y=$(awk -v h="$WIDE_H" 'BEGIN { printf "%d", (640 - 85) * h / 640 }')
for _ in 1 2 3 4 5; do
  sleep 0.3
  x mousemove --window "$window" "$cont_x" "$cont_y" click 1
  wait_for 10 resumed_at_least 3 && break
done
resumed_at_least 3 || fail "a click on Continue at ($cont_x, $cont_y) did not resume the level"

# SIGTERM is the desktop's quit: the Director ends in order and the exit status is 0.
kill -TERM "$game_pid"
finish_game 150 || fail "the quit run exited with status $?"
grep -q "window: .*, ${WIDE_W}x${WIDE_H})" "$work/err" || fail "no frame summary at ${WIDE_W}x${WIDE_H}"
grep "window: " "$work/err"

# 3. The main menu in a window resized while it is shown, with the terms popup of a first start
#    over it: the menu and the popup lay themselves out for the new width, and a click on Play
#    at its new place (the bottom-right corner) opens the level map.
"$game" --debug --ads=none --data-dir "$work/data-menu" >"$work/out" 2>"$work/err" &
game_pid=$!
data=$work/data-menu
wait_for 150 find_window || fail "no game window appeared for the menu"
wait_for 150 logged "aaa no cross-promotion server" || fail "the logo did not lead to the menu"
x windowsize --sync "$window" "$WIDE_W" "$WIDE_H" 2>/dev/null || true
sleep 1.5 # the terms popup opens half a second after the menu, the buttons slide in
share=$(black_share) || fail "no picture of the resized menu"
awk -v s="$share" 'BEGIN { exit !(s < 0.01) }' ||
  fail "the right edge of the menu resized to ${WIDE_W}x${WIDE_H} is $(awk -v s="$share" 'BEGIN { printf "%d", s * 100 }')% black"
cp "$work/wide.png" "${TOLVANE_WINDOW_SHOTS:-$work}/menu-wide.png" 2>/dev/null || true
# Play's centre is 100 points left of the right edge and 537 below the top (180 x 186 points,
# 10 from the corner), in pixels of a window 720 / 640 times the design height.
play_x=$(awk -v w="$WIDE_W" -v h="$WIDE_H" 'BEGIN { printf "%d", w - 100 * h / 640 }')
play_y=$(awk -v h="$WIDE_H" 'BEGIN { printf "%d", 537 * h / 640 }')
# A tap outside the terms popup's links accepts them; then Play.
accept_then_play() {
  x mousemove --window "$window" $((WIDE_W / 5)) $((WIDE_H * 2 / 3)) click 1
  sleep 0.3
  x mousemove --window "$window" "$play_x" "$play_y" click 1
}
retry_until PlayEnter 1 accept_then_play ||
  fail "a click on Play at ($play_x, $play_y) of the menu resized to ${WIDE_W}x${WIDE_H} did not open the level map"
kill -TERM "$game_pid"
finish_game 150 || fail "the menu run exited with status $?"
echo "menu: resized under the terms popup, no black edge, Play clicked at its new place"

# 4. Fullscreen: --fullscreen starts on the whole 1920 x 1080 screen; F11 toggles and the
# choice is kept in the desktop's own settings file, not in the game's store.
start_game "$work/data-full" --fullscreen --frames 30
finish_game 300 || fail "a fullscreen run exited with status $?"
logged "window: 30 frames.*, 1920x1080)" || fail "--fullscreen did not fill the screen: $(grep 'window: ' "$work/err")"
start_game "$work/data-toggle"
wait_for 150 find_window || fail "no game window appeared for the fullscreen switch"
x windowfocus "$window" 2>/dev/null
press_f11() { x key --window "$window" F11; }
# The state the last toggle left. A press can be taken late on a loaded machine, so a second
# press may switch back off: go on until the window has stayed fullscreen for a second.
fullscreen_now() { [ "$(grep -o 'window: fullscreen o[nf]*' "$work/err" | tail -n 1)" = "window: fullscreen on" ]; }
for _ in 1 2 3 4 5 6; do
  if fullscreen_now; then
    sleep 1
    fullscreen_now && break
  fi
  press_f11
  wait_for 50 fullscreen_now
done
fullscreen_now || fail "F11 did not switch to fullscreen"
kill -TERM "$game_pid"
finish_game 150 || fail "the fullscreen-switch run exited with status $?"
grep -qx "fullscreen=1" "$work/data-toggle/desktop-settings.txt" ||
  fail "the fullscreen choice was not written to desktop-settings.txt"
start_game "$work/data-toggle" --frames 30
finish_game 300 || fail "the run after the switch exited with status $?"
logged "window: 30 frames.*, 1920x1080)" || fail "the remembered fullscreen was not restored: $(grep 'window: ' "$work/err")"
echo "fullscreen: --fullscreen, F11 and the remembered choice"
echo "window mode: frames, Back key, pause click after a resize, background and foreground under the pause popup, Continue, quit, the menu resized"
exit 0
