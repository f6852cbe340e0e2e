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
  # A run that hangs (a FIFO opened for reading) ends with the status of timeout, 124.
  timeout 60 "$game" "$@" >"$work/out" 2>"$work/err"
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

# What a run left in a store, read after it ended: saved KEY FOLDER. Read from a copy, for a
# folder whose path is longer than SQLite opens.
saved() {
  rm -rf "$work/copy" && mkdir "$work/copy" && cp "$2"/store.sqlite* "$work/copy/"
  python3 -c 'import sqlite3, sys
row = sqlite3.connect(sys.argv[2] + "/store.sqlite").execute("SELECT value FROM kv WHERE key = ?", (sys.argv[1],)).fetchone()
print(row[0] if row else "none")' "$1" "$work/copy"
}
# expect_saved NAME KEY FOLDER VALUE
expect_saved() {
  local got
  got=$(saved "$2" "$3" 2>&1)
  [ "$got" = "$4" ] || { echo "FAILED: $1: $2 is $got, not $4"; failures=$((failures + 1)); }
}

# Files that are not what they should be: refused with status 1 and a line, never read whole.
check "replay is a folder" 1 err "replay file $work is not a regular file" \
  -- "${run[@]}" --replay "$work"
check "replay is a device without end" 1 err "replay file /dev/zero is not a regular file" \
  -- "${run[@]}" --replay /dev/zero
check "screenshot onto a full disk" 1 err "cannot write the screenshot /dev/full" \
  -- "${run[@]}" --frames 5 --screenshot /dev/full
check "recording onto a full disk" 1 err "cannot record into /dev/full" \
  -- "${run[@]}" --frames 5 --record /dev/full
# Empty values name nothing; a mode needs its '='.
check "empty screenshot" 2 err "--screenshot needs a value" -- "${run[@]}" --frames 5 --screenshot ""
check "empty replay" 2 err "--replay needs a value" -- "${run[@]}" --frames 5 --replay ""
check "empty data folder after another" 2 err "--data-dir needs a value" \
  -- "${run[@]}" --frames 5 --data-dir ""
check "empty language" 2 err "--lang needs a value" -- "${run[@]}" --frames 5 --lang ""
check "empty popup" 2 err "--popup needs a value" -- "${run[@]}" --level 1 --frames 5 --popup ""
check "ads mode as a word" 2 err "--ads wants its mode after '='" \
  -- --data-dir "$data" --ads --headless --frames 5
check "popup without a level" 2 err "--popup pause: wants --level N" -- "${run[@]}" --frames 5 --popup pause
check "popup unknown" 2 err "--popup bogus: wants --level N and one of" \
  -- "${run[@]}" --frames 5 --level 1 --popup bogus

# FIFOs in the data folder: the run goes on without them, and says so.
for name in analytics.jsonl store.sqlite; do
  fifo_data="$work/fifo-$name"
  mkdir -p "$fifo_data"
  mkfifo "$fifo_data/$name"
  check "a FIFO as $name" 0 err "$fifo_data/$name is not a regular file" \
    -- --headless --ads=none --data-dir "$fifo_data" --level 1 --frames 5
done

# Files far past their caps are not read whole: a 1 GiB settings file or icon, where the
# sanitizer refuses any allocation over 256 MB.
big_data="$work/big-files"
mkdir -p "$big_data"
truncate -s 1G "$big_data/desktop-settings.txt" "$big_data/icon.png"
asan_options=${ASAN_OPTIONS-}
export ASAN_OPTIONS="${asan_options:+$asan_options:}max_allocation_size_mb=256"
check "a 1 GiB settings file and icon" 0 out "main menu after 200 frames" \
  -- --headless --ads=none --data-dir "$big_data" --frames 200
export ASAN_OPTIONS="$asan_options"

# A data folder whose path is longer than SQLite takes: the store is opened and written.
long_data="$work/$(printf 'a%.0s' {1..120})/$(printf 'b%.0s' {1..120})/$(printf 'c%.0s' {1..120})/$(printf 'd%.0s' {1..120})/$(printf 'e%.0s' {1..120})"
replays="$TOLVANE_SOURCE_DIR/levels/replays"
check "a 600-character data folder" 0 out "results" \
  -- --headless --ads=none --data-dir "$long_data" --replay "$replays/level02.replay"
expect_saved "a 600-character data folder keeps the win" saved_max_level "$long_data" 2
grep -q "unable to open" "$work/err" && { echo "FAILED: the long folder's store did not open"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] || exit 1
echo "all command-line cases passed"
