#!/usr/bin/env bash
# The program as a player starts it from a shell: each case is the arguments, the exit status
# wanted, and a text that must appear on standard output or standard error (without --debug).
#   command-line.sh GAME
# Exit 0 when every case passes, 1 otherwise (each failing case is printed).
set -u
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
unset DISPLAY WAYLAND_DISPLAY

failures=0
# check NAME STATUS STREAM TEXT -- ARGS...
check() {
  local name=$1 want=$2 stream=$3 text=$4
  shift 5
  "$game" "$@" >"$work/out" 2>"$work/err"
  local got=$?
  local file="$work/out"
  [ "$stream" = err ] && file="$work/err"
  if [ "$got" -ne "$want" ] || ! grep -qF -- "$text" "$file"; then
    echo "FAILED: $name: exit $got (wanted $want), $stream lacks \"$text\""
    echo "--- stdout:"; tail -n 5 "$work/out"
    echo "--- stderr:"; tail -n 5 "$work/err"
    failures=$((failures + 1))
  fi
}

data="$work/data"
mkdir -p "$data"
touch "$work/a-file"
run=(--headless --ads=none --data-dir "$data")

check "help" 0 out "--level N" -- --help
check "short help" 0 out "usage: tolvane" -- -h
check "version" 0 out "tolvane " -- --version
check "misspelt option" 2 err 'unknown option "--levle"' -- --levle 3
check "stray word" 2 err 'unknown option "3"' -- --headless 3
check "bad number" 2 err "--frames wants a whole number" -- --frames ten
check "every level of the map is built" 0 out "level 35: 5 frames" -- "${run[@]}" --frames 5 --level 35
check "level far out" 1 err "level 99 cannot be played" -- "${run[@]}" --frames 5 --level 99
check "level zero" 1 err "level 0 cannot be played" -- "${run[@]}" --frames 5 --level 0
check "level negative" 1 err "level -3 cannot be played" -- "${run[@]}" --frames 5 --level -3
check "screenshot folder missing" 1 err "cannot write the screenshot /no/such/dir/x.png" \
  -- "${run[@]}" --frames 5 --screenshot /no/such/dir/x.png
check "data folder is a file" 0 err "cannot use the data folder $work/a-file" \
  -- --headless --ads=none --frames 5 --data-dir "$work/a-file"
check "bad ads mode" 0 err "--ads=bogus: expected none, instant or slow" \
  -- --headless --frames 5 --data-dir "$data" --ads=bogus
check "frames counted" 0 out "level 1: 100 frames" -- "${run[@]}" --level 1 --frames 100
check "one frame" 0 out "level 1: 1 frames" -- "${run[@]}" --level 1 --frames 1
check "one frame's timer" 0 out "time 2:00 left" -- "${run[@]}" --level 1 --frames 1
check "time left" 0 out "time 1:59 left" -- "${run[@]}" --level 1 --frames 30
# A level past the last time limit: its timer starts at 0:00 and counts the time over.
cp "$TOLVANE_ASSET_DIR/level01.tmx" "$data/level36.tmx"
cp "$TOLVANE_ASSET_DIR/level01.bin" "$data/level36.bin"
check "time over" 0 out "time 0:01 over" -- "${run[@]}" --level 36 --frames 90
check "replay missing" 1 err "replay file $work/none.rec not found" \
  -- "${run[@]}" --frames 5 --replay "$work/none.rec"
printf 'not a database at all, just words' >"$work/data/store.sqlite"
check "store moved aside" 0 err "moved aside to $data/store.sqlite.corrupt-$(date +%Y%m%d)" \
  -- "${run[@]}" --frames 5

[ "$failures" -eq 0 ] || exit 1
echo "all command-line cases passed"
