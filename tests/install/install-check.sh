#!/usr/bin/env bash
# Installs the build tree into a temporary prefix, moves the prefix, and plays a level from a
# folder that has nothing to do with the build.
#   install-check.sh BUILD_DIR
set -u
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAILED: $*"
  [ -f "$work/err" ] && tail -n 20 "$work/err"
  exit 1
}

cmake --install "$build" --prefix "$work/first" >"$work/install.log" 2>&1 ||
  fail "cmake --install failed: $(tail -n 5 "$work/install.log")"
prefix=$work/first
entry=$prefix/share/applications/tolvane.desktop
icon=$prefix/share/icons/hicolor/256x256/apps/tolvane.png
for f in bin/tolvane share/tolvane/main-0.plist share/tolvane/level01.bin share/tolvane/Localized_en \
  share/tolvane/fonts/Blogger_Sans.otf; do
  [ -e "$prefix/$f" ] || fail "$f was not installed"
done
[ -e "$prefix/share/tolvane/preview" ] && fail "the developer previews were installed"
[ -f "$entry" ] || fail "no menu entry"
grep -qx "Exec=$prefix/bin/tolvane" "$entry" || fail "the menu entry does not start $prefix/bin/tolvane: $(grep Exec "$entry")"
grep -qx "Icon=$icon" "$entry" || fail "the menu entry names no installed icon"
grep -qx "Type=Application" "$entry" || fail "the menu entry is not an application"
if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$entry" || fail "desktop-file-validate refused the entry"
fi
[ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "the icon is not a PNG"

# Moved to another place, the game still finds its data beside itself; run from a folder
# without any of the build's files, with no asset folder given.
mv "$work/first" "$work/moved"
mkdir -p "$work/elsewhere"
cd "$work/elsewhere" || fail "no folder to run from"
unset TOLVANE_ASSET_DIR
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# shellcheck disable=SC2086 # the emulator (cross builds) may carry its own options
${TOLVANE_EMULATOR:-} "$work/moved/bin/tolvane" --headless --level 1 --frames 60 --debug --ads=none \
  --data-dir "$work/data" >"$work/out" 2>"$work/err" || fail "the installed game exited with $?"
grep -q "files: assets from $work/moved/bin/../share/tolvane/" "$work/err" ||
  fail "the installed game did not read its own data: $(grep 'files:' "$work/err")"
grep -q "no loadable map\|no level was running" "$work/out" "$work/err" && fail "the installed game did not build level 1"
grep -q "level 1" "$work/out" || fail "no level summary: $(cat "$work/out")"
[ -s "$work/data/store.sqlite" ] || fail "the installed game saved nothing in its writable folder"
echo "installed, moved and run from $work/elsewhere: $(cat "$work/out")"
