#!/usr/bin/env bash
# Plays the shipped game with hostile or broken files in its Data folder, as a
# user or someone with write access to Data/ could leave them, and checks that
# the game neither hangs nor ends nor writes where it should not: its window
# appears, it answers clicks, it quits when asked, the log says what happened,
# planted links' targets stay untouched and old files stay intact.
#
#   files.sh GAME DATA_DIR PROFILE_TOOL CASE
#
# CASE is one of the names in the table at the end. Runs on the display in
# DISPLAY (tests/with-display.sh gives each case one of its own). A failure
# keeps the working folder with the game's output, its log and a picture of
# the window. FILES_SHOTS=folder keeps a picture at every step.
set -uo pipefail

cases=(fifo_profiles fifo_config fifo_highscore folder_at_profiles_tmp folders_at_highscores folder_at_config
       full_disk full_disk_start planted_links sparse_profiles)
# "files.sh list" names the cases, for the build to make one test of each.
if [ "${1:-}" = list ]; then
  printf '%s\n' "${cases[@]}"
  exit 0
fi
if [ $# -ne 4 ]; then
  echo "usage: files.sh GAME DATA_DIR PROFILE_TOOL CASE | files.sh list" >&2
  exit 2
fi
game=$(realpath "$1")
data=$(realpath "$2")
profileTool=$(realpath "$3")
case=$4
here=$(cd "$(dirname "$0")" && pwd)
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
# Where the menus put their buttons, shared with the soak.
source "$here/../soak/layout.sh"
# The error screen is drawn in plain screen coordinates: its button at cell (12, 9).
errorBackX=$(cellX 12 5 0); errorBackY=$(cellY 9 2 0)

work=$(mktemp -d -t quarn-files.XXXXXX)
mkdir -p "$work/Data"
gamePid=""
window=""
# The game's own view of its working folder: inside a mount namespace of its
# own (the full disk), the folder is seen through the process.
view="$work"

cleanup() {
  if [ -n "$gamePid" ] && kill -0 "$gamePid" 2>/dev/null; then
    kill "$gamePid" 2>/dev/null
    wait "$gamePid" 2>/dev/null
  fi
}
trap cleanup EXIT

shot=0
picture() {
  [ -n "$window" ] || return 0
  timeout 10 import -window "$window" "$1" 2>/dev/null || true
}
snapshot() {
  [ -n "${FILES_SHOTS:-}" ] || return 0
  shot=$(( shot + 1 ))
  mkdir -p "$FILES_SHOTS"
  picture "$FILES_SHOTS/$case-$(printf %02d $shot)-$1.png"
}

fail() {
  echo "files: case $case FAILED: $1" >&2
  picture "$work/window.png"
  if [ -s "$view/Data/Log.txt" ] || [ -L "$view/Data/Log.txt" ]; then
    echo "--- Data/Log.txt" >&2
    tail -n 40 "$view/Data/Log.txt" >&2 2>/dev/null
  fi
  if [ -s "$work/game-output.txt" ]; then
    echo "--- the game's output" >&2
    tail -n 20 "$work/game-output.txt" >&2
  fi
  echo "files: the working folder stays at $work" >&2
  trap - EXIT
  cleanup
  exit 1
}

alive() {
  [ -n "$gamePid" ] && kill -0 "$gamePid" 2>/dev/null
}

# Waits a moment; the game must not have ended meanwhile.
pause() {
  sleep "$1"
  alive || fail "the game ended by itself ($2)"
}

archives() {
  for archive in "$data"/*.qrn; do
    ln -s "$archive" "$1/$(basename "$archive")"
  done
}

# Starts the game, in a command that prepares its folder first when one is
# given (run inside the game's own namespaces), and waits for its window.
start_game() {
  local prepare=${1:-}
  if [ -n "$prepare" ]; then
    unshare -rm bash -c "$prepare && cd '$work' && exec '$game'" >>"$work/game-output.txt" 2>&1 &
  else
    (cd "$work" && exec "$game") >>"$work/game-output.txt" 2>&1 &
  fi
  gamePid=$!
  [ -n "$prepare" ] && view="/proc/$gamePid/root$work"
  window=""
  for _ in $(seq 1 600); do
    window=$(xdotool search --onlyvisible --name '^Quarn II$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    alive || fail "the game ended without a window"
    sleep 0.1
  done
  [ -n "$window" ] || fail "no window within 60 s"
  xdotool windowmove "$window" 0 0 2>/dev/null
  xdotool windowfocus "$window" 2>/dev/null
  pause 2 "after its window appeared"
  snapshot started
}

click() {
  xdotool mousemove --window "$window" "$1" "$2" click 1 2>/dev/null
  pause "${3:-1}" "$4"
  snapshot "${4// /_}"
}

# Waits until the log holds the text, while the game runs on.
expect_log() {
  for _ in $(seq 1 100); do
    grep -qF -- "$1" "$view/Data/Log.txt" 2>/dev/null && return 0
    alive || fail "the game ended by itself, before the log held: $1"
    sleep 0.1
  done
  fail "the log does not hold: $1"
}

expect_no_exception() {
  if grep -q "EXCEPTION" "$view/Data/Log.txt" 2>/dev/null; then
    fail "an exception reached the end of the game"
  fi
}

# Waits up to $1 seconds for the game to end by itself, which it must do with
# status 0; $2 says which game it is in the failure.
await_end() {
  for _ in $(seq 1 $(( $1 * 10 ))); do
    alive || break
    sleep 0.1
  done
  alive && fail "$2 did not end within $1 s"
  wait "$gamePid"
  local status=$?
  gamePid=""
  [ "$status" = 0 ] || fail "$2 ended with status $status"
}

# The main menu answers: Quit ends the game at once, with status 0.
quit_game() {
  xdotool mousemove --window "$window" "$quitX" "$quitY" click 1 2>/dev/null
  await_end 15 "the game after the click on Quit"
}

# From the main menu, a new profile "Bo" is typed in, which saves the
# profiles; $1 names the moment after it in a failure.
new_profile() {
  click "$playX" "$playY" 1.5 "profile selection"
  click "$newProfileX" "$newProfileY" 0.5 "new profile"
  xdotool type --delay 60 "Bo" 2>/dev/null
  xdotool key Return 2>/dev/null
  pause 1.5 "$1"
}

# Back from the error screen to the main menu, which then quits.
back_and_quit() {
  click "$errorBackX" "$errorBackY" 1.5 "back from the error screen"
  quit_game
}

same() {
  cmp -s "$1" "$2" || fail "$3"
}

victim() {
  printf 'not to be written through a link\n' >"$work/$1"
  cp "$work/$1" "$work/$1.expected"
}

# --- the cases ------------------------------------------------------------------

fifo_profiles() {
  archives "$work/Data"
  mkfifo "$work/Data/Profiles.txt"
  start_game
  expect_log "Failed to load profiles: "
  quit_game
}

fifo_config() {
  archives "$work/Data"
  mkfifo "$work/Data/Config.txt"
  start_game
  expect_log "Failed to load configuration: "
  quit_game
}

fifo_highscore() {
  archives "$work/Data"
  mkfifo "$work/Data/Highscore.txt"
  start_game
  click "$highscoreX" "$highscoreY" 2 "highscores"
  expect_log "Failed to load highscores: "
  click "$backX" "$backY" 1.5 "back from the highscores"
  quit_game
}

# A folder where the profiles' temporary file goes: a new profile either is
# saved all the same or fails, named, on the error screen; the game goes on.
folder_at_profiles_tmp() {
  archives "$work/Data"
  (cd "$work" && "$profileTool" 2>/dev/null) || fail "the profile tool failed"
  cp "$work/Data/Profiles.txt" "$work/profiles-before"
  mkdir -p "$work/Data/Profiles.txt.tmp/kept"
  start_game
  new_profile "after a new profile"
  snapshot "after_new_profile"
  if grep -qF 'Could not save "Data/Profiles.txt"' "$work/Data/Log.txt"; then
    same "$work/profiles-before" "$work/Data/Profiles.txt" "the failed save changed Profiles.txt"
    back_and_quit
  else
    grep -q "{Bo; " "$work/Data/Profiles.txt" || fail "the new profile is neither saved nor reported"
    click "$backX" "$backY" 1.5 "back from the profiles"
    quit_game
  fi
  [ -d "$work/Data/Profiles.txt.tmp/kept" ] || fail "the folder at Profiles.txt.tmp was touched"
  expect_no_exception
}

folders_at_highscores() {
  archives "$work/Data"
  mkdir -p "$work/Data/Highscore.txt/kept" "$work/Data/Highscore_error.txt/kept"
  start_game
  click "$highscoreX" "$highscoreY" 2 "highscores"
  expect_log 'Could not save "Data/Highscore.txt"'
  back_and_quit
  [ -d "$work/Data/Highscore.txt/kept" ] && [ -d "$work/Data/Highscore_error.txt/kept" ] ||
    fail "the folders at the highscore files were touched"
  expect_no_exception
}

# The window comes all the same; accepting the options fails on the error
# screen, and the game goes on.
folder_at_config() {
  archives "$work/Data"
  mkdir -p "$work/Data/Config.txt/kept"
  start_game
  expect_log 'Could not save "Data/Config.txt"'
  click "$optionsX" "$optionsY" 1.5 "options"
  click "$acceptX" "$acceptY" 2 "accept"
  expect_log 'Error: Could not save "Data/Config.txt"'
  back_and_quit
  [ -d "$work/Data/Config.txt/kept" ] || fail "the folder at Config.txt was touched"
  expect_no_exception
}

# A small file system of its own, full: the start goes on without the
# configuration written, a new profile fails on the error screen, and the
# profiles stay as they were. The log of an earlier run has room left in its
# last block, so the entries tell the system's reason.
fill_disk() {
  echo "mount -t tmpfs -o size=${1} tmpfs '$work/Data' && $2 && \
    { cat /dev/zero >'$work/Data/filler' 2>/dev/null; true; }"
}

full_disk() {
  if ! unshare -rm true 2>/dev/null; then
    echo "files: case $case SKIPPED: no right to mount a file system here (unshare -rm)"
    exit 0
  fi
  mkdir -p "$work/archives" "$work/seed"
  archives "$work/archives"
  (cd "$work/seed" && mkdir -p Data && "$profileTool" 2>/dev/null) || fail "the profile tool failed"
  cp "$work/seed/Data/Profiles.txt" "$work/profiles-before"
  start_game "$(fill_disk 256k "cp '$work/seed/Data/Profiles.txt' '$work/Data/' && \
    echo 'an earlier run' >'$work/Data/Log.txt' && \
    for a in '$work'/archives/*; do ln -s \"\$(readlink \"\$a\")\" '$work/Data/'; done")"
  new_profile "after a new profile on a full disk"
  snapshot "after_new_profile"
  same "$work/profiles-before" "$view/Data/Profiles.txt" "a save on a full disk changed Profiles.txt"
  expect_log 'Could not save "Data/Config.txt"'
  expect_log 'Error: Could not save "Data/Profiles.txt"'
  expect_log 'No space left on device'
  back_and_quit
}

# A start that cannot go on (no archives) on a full disk says why on the
# error stream, since the log takes nothing.
full_disk_start() {
  if ! unshare -rm true 2>/dev/null; then
    echo "files: case $case SKIPPED: no right to mount a file system here (unshare -rm)"
    exit 0
  fi
  unshare -rm bash -c "$(fill_disk 64k true) && cd '$work' && exec '$game'" >"$work/game-output.txt" 2>&1 &
  gamePid=$!
  await_end 30 "the game without archives"
  grep -q "An error occurred during startup" "$work/game-output.txt" ||
    fail "the reason the start ended is on no stream"
}

# Links planted where the game writes its temporary files and its log; the
# damaged files make it write them at once.
planted_links() {
  archives "$work/Data"
  for name in Profiles Config Highscore Log; do victim "victim-$name"; done
  printf 'damaged\n' >"$work/Data/Profiles.txt"
  printf 'damaged\n' >"$work/Data/Config.txt"
  printf 'damaged\n' >"$work/Data/Highscore.txt"
  ln -s ../victim-Profiles "$work/Data/Profiles.txt.tmp"
  ln -s ../victim-Config "$work/Data/Config.txt.tmp"
  ln -s ../victim-Highscore "$work/Data/Highscore.txt.tmp"
  ln -s ../victim-Log "$work/Data/Log.txt"
  start_game
  click "$highscoreX" "$highscoreY" 2 "highscores"
  click "$backX" "$backY" 1.5 "back from the highscores"
  quit_game
  for name in Profiles Config Highscore Log; do
    same "$work/victim-$name.expected" "$work/victim-$name" "the game wrote through the link to victim-$name"
  done
  # A save refused for the link may leave a file missing, never a link.
  for file in Profiles.txt Config.txt Highscore.txt; do
    [ -L "$work/Data/$file" ] && fail "Data/$file became a link"
    [ ! -e "$work/Data/$file" ] || [ -f "$work/Data/$file" ] || fail "Data/$file is no plain file"
  done
  for file in Profiles_error.txt Highscore_error.txt; do
    grep -qx damaged "$work/Data/$file" || fail "the damaged file is not kept as Data/$file"
  done
}

# A huge file is refused by its size, fast and without taking the memory.
sparse_profiles() {
  archives "$work/Data"
  truncate -s 1G "$work/Data/Profiles.txt"
  start_game
  expect_log "Failed to load profiles: "
  local peak
  peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$gamePid/status")
  [ -n "$peak" ] && [ "$peak" -lt 1000000 ] || fail "the game took ${peak:-?} kB at its peak"
  quit_game
}

printf '%s\n' "${cases[@]}" | grep -qx -- "$case" || { echo "files: no case $case" >&2; exit 2; }
"$case"
trap - EXIT
rm -rf "$work"
echo "files: case $case passed"
