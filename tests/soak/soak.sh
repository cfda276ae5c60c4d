#!/usr/bin/env bash
# Soaks the shipped game: runs the QuarnII executable on a virtual display of
# its own and drives it with scripted and random mouse and keyboard input
# (xdotool) for a given time. Each round walks the menus (every demo level
# plays behind one of them), creates and deletes a profile, changes the
# options (the window is made anew), starts the next campaign level in turn,
# plays it at random with pauses, in-game options, deaths and game overs, and
# leaves it; every few rounds the game quits and starts again. The profile the
# game starts with has been through the whole campaign (soak_profile), so the
# level selection offers every level.
#
# The soak knows where it is: it waits for the game's first frame, and before
# each scripted step it puts the pointer on the button the step uses and
# checks that the window shows that button's picture there (soak_screens,
# beside PROFILE_TOOL, compares it with the game's menu picture). A wrong
# screen fails the soak, naming the step.
#
# The game runs in a fresh working folder with copies of the archives. Any
# sanitizer report, a crash or a game that stops answering fails the soak with
# what it was doing: the level, the logic frame reached in it (40 a second)
# and the phase of the round.
#
#   soak.sh GAME DATA_DIR PROFILE_TOOL SECONDS [SEED]
#
# SANITIZER_OPTIONS_EXTRA is appended to the ASAN and TSAN options; on a
# failure the working folder stays, with the reports, the game's output and
# its Data/Log.txt.
set -uo pipefail

if [ $# -lt 4 ]; then
  echo "usage: soak.sh GAME DATA_DIR PROFILE_TOOL SECONDS [SEED]" >&2
  exit 2
fi
game=$(realpath "$1")
data=$(realpath "$2")
profileTool=$(realpath "$3")
screens="$(dirname "$profileTool")/soak_screens"
seconds=$4
seed=${5:-$$}
RANDOM=$seed
here=$(cd "$(dirname "$0")" && pwd)
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}

work=$(mktemp -d -t quarn-soak.XXXXXX)
mkdir -p "$work/Data" "$work/reports"
cp "$data"/*.qrn "$work/Data/"
(cd "$work" && "$profileTool" 2>/dev/null) || { echo "soak: soak_profile failed" >&2; exit 1; }
[ -x "$screens" ] || { echo "soak: $screens is missing (it is built with soak_profile)" >&2; exit 1; }

# Every report goes to a file of its own; the first one ends the game.
common="log_path=$work/reports/report:halt_on_error=1"
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:$common${SANITIZER_OPTIONS_EXTRA:+:$SANITIZER_OPTIONS_EXTRA}"
export UBSAN_OPTIONS="print_stacktrace=1:$common"
export TSAN_OPTIONS="suppressions=$here/tsan.supp:second_deadlock_stack=1:$common${SANITIZER_OPTIONS_EXTRA:+:$SANITIZER_OPTIONS_EXTRA}"

# --- the display -----------------------------------------------------------
ready=$(mktemp)
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp -noreset 5>"$ready" 2>/dev/null &
server=$!
for _ in $(seq 1 200); do [ -s "$ready" ] && break; sleep 0.05; done
if [ ! -s "$ready" ]; then echo "soak: Xvfb did not start" >&2; kill "$server"; exit 1; fi
export DISPLAY=":$(head -n 1 "$ready")"
rm -f "$ready"
(cd "$work" && "$screens" picture "$work/menu.png" 2>/dev/null) || {
  echo "soak: the menu picture cannot be read from the archives" >&2
  kill "$server"
  exit 1
}

gamePid=""
cleanup() {
  [ -n "$gamePid" ] && kill "$gamePid" 2>/dev/null && wait "$gamePid" 2>/dev/null
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
}
trap cleanup EXIT

# --- where the soak is, for the failure message ------------------------------
level="menus"
levelStart=0
phase="start-up"
where() {
  local frame=""
  if [ "$levelStart" != 0 ]; then
    frame=", logic frame ~$(( ($(date +%s%N) - levelStart) / 25000000 ))"
  fi
  echo "level $level$frame, phase: $phase"
}

fail() {
  echo "soak FAILED after $(( $(date +%s) - startTime )) s: $1 ($(where))" >&2
  for report in "$work"/reports/report*; do
    [ -e "$report" ] && { echo "--- $report" >&2; cat "$report" >&2; }
  done
  if [ -s "$work/Data/Log.txt" ]; then
    echo "--- tail of Data/Log.txt" >&2
    tail -n 30 "$work/Data/Log.txt" >&2
  fi
  echo "soak: the working folder stays at $work (seed $seed)" >&2
  trap - EXIT
  cleanup
  exit 1
}

# A report, or a game that ended by itself, fails the soak.
check() {
  compgen -G "$work/reports/report*" >/dev/null && fail "sanitizer report"
  if [ -n "$gamePid" ] && ! kill -0 "$gamePid" 2>/dev/null; then
    wait "$gamePid"
    local status=$?
    gamePid=""
    fail "the game ended by itself with status $status"
  fi
}

pause() {
  sleep "$1"
  check
}

# SOAK_SHOTS=folder keeps a picture of the window at every step, for looking
# at what the soak does.
shot=0
snapshot() {
  [ -n "${SOAK_SHOTS:-}" ] || return 0
  shot=$(( shot + 1 ))
  timeout 10 import -window "$window" "$SOAK_SHOTS/$(printf %04d $shot)-${phase// /_}.png" 2>/dev/null || true
}

# --- input --------------------------------------------------------------------
window=""
click() {
  xdotool mousemove --window "$window" "$1" "$2" click 1 2>/dev/null
  pause "${3:-0.6}"
  snapshot
}
key() {
  xdotool key "$@" 2>/dev/null
  pause 0.15
}
# Whether the window shows the named menu button centred at (x, y): with the
# pointer on it, a button is drawn whole, whatever level plays behind it.
shows() {
  # (Not --sync: it waits for ever when the pointer is already there.)
  xdotool mousemove --window "$window" "$1" "$2" 2>/dev/null
  sleep 0.3
  timeout 10 import -window "$window" "$work/shot.png" 2>/dev/null || return 1
  "$screens" check "$work/menu.png" "$work/shot.png" "$1" "$2" "$3" >"$work/shot.txt" 2>&1
}

# Before a scripted step: the screen it expects must show, within a few tries
# (TRIES, 5 by default, about a second each); otherwise the soak fails.
expect_screen() {
  local step=$1 x=$2 y=$3 button=$4 tries=${5:-5}
  for _ in $(seq 1 "$tries"); do
    shows "$x" "$y" "$button" && return 0
    pause 0.5
  done
  fail "step \"$step\": the screen it expects does not show (its $button button at $x, $y: $(cat "$work/shot.txt" 2>/dev/null))"
}

typeText() {
  xdotool type --delay 60 "$1" 2>/dev/null
  pause 0.2
}

start_game() {
  phase="start-up"
  level="menus"
  levelStart=0
  (cd "$work" && exec "$game") >>"$work/game-output.txt" 2>&1 &
  gamePid=$!
  window=""
  for _ in $(seq 1 600); do
    window=$(xdotool search --onlyvisible --name '^Quarn II$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
    check
  done
  [ -n "$window" ] || fail "no window within 60 s"
  xdotool windowmove "$window" 0 0 2>/dev/null
  xdotool windowfocus "$window" 2>/dev/null
  # The first frame: the main menu over its demo level.
  phase="start-up: waiting for the first frame"
  expect_screen "the first frame" "$playX" "$playY" Play 60
}

# The window may be made anew by the options: find it again.
find_window() {
  for _ in $(seq 1 100); do
    window=$(xdotool search --onlyvisible --name '^Quarn II$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && { xdotool windowfocus "$window" 2>/dev/null; return; }
    sleep 0.1
    check
  done
  fail "the window did not come back"
}

quit_game() {
  phase="quitting from the main menu"
  check
  expect_screen "quit" "$quitX" "$quitY" Quit
  xdotool mousemove --window "$window" "$quitX" "$quitY" click 1 2>/dev/null
  for _ in $(seq 1 300); do
    kill -0 "$gamePid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$gamePid" 2>/dev/null; then fail "the game did not quit within 30 s"; fi
  wait "$gamePid"
  local status=$?
  gamePid=""
  [ "$status" = 0 ] || fail "the game quit with status $status"
  compgen -G "$work/reports/report*" >/dev/null && fail "sanitizer report at quit"
}

source "$here/layout.sh"

# --- the round's parts ------------------------------------------------------
visit_side_menus() {
  phase="credits"
  expect_screen "credits" "$creditsX" "$creditsY" Credits
  click "$creditsX" "$creditsY" 2
  expect_screen "back from the credits" "$backX" "$backY" Back
  click "$backX" "$backY" 1
  phase="highscores"
  expect_screen "highscores" "$highscoreX" "$highscoreY" Highscore
  click "$highscoreX" "$highscoreY" 2
  expect_screen "back from the highscores" "$backX" "$backY" Back
  click "$backX" "$backY" 1
}

# The options, opened at (x, y): a frame mode, antialiasing switched (which
# makes the window anew once accepted) and a volume, then accept or, now and
# then, cancel.
antialiasing=0
change_options() {
  local openX=$1 openY=$2 where=$3
  phase="options ($where)"
  expect_screen "options ($where)" "$openX" "$openY" Options
  click "$openX" "$openY" 1.5
  expect_screen "options ($where): the option menu" "$acceptX" "$acceptY" Accept
  local mode=$(( RANDOM % 3 ))
  click "${windowOptionX[$mode]}" "${windowOptionY[$mode]}" 0.3
  antialiasing=$(( 1 - antialiasing ))
  click "${windowOptionX[$(( 3 + antialiasing ))]}" "${windowOptionY[$(( 3 + antialiasing ))]}" 0.3
  local volume=$(( RANDOM % ${#volumeX[@]} ))
  click "${volumeX[$volume]}" "${volumeY[$volume]}" 0.3
  if (( RANDOM % 4 )); then
    phase="options ($where): accepting, the window is made anew"
    expect_screen "$phase" "$acceptX" "$acceptY" Accept
    xdotool mousemove --window "$window" "$acceptX" "$acceptY" click 1 2>/dev/null
    pause 2.5
    find_window
    snapshot
  else
    phase="options ($where): cancelling"
    expect_screen "$phase" "$cancelX" "$cancelY" Cancel
    click "$cancelX" "$cancelY" 1
  fi
}

profiles_round() {
  phase="profile selection"
  expect_screen "$phase" "$playX" "$playY" Play
  click "$playX" "$playY" 1.5
  # A second profile, made and, every other time, deleted again (it stays
  # otherwise, until five exist and creating fails quietly).
  phase="profile creation"
  expect_screen "$phase" "$newProfileX" "$newProfileY" NewProfile
  click "$newProfileX" "$newProfileY" 0.5
  typeText "P$RANDOM"
  key Return
  pause 0.5
  if (( RANDOM % 2 )); then
    phase="profile deletion"
    expect_screen "$phase" "$deleteProfileX" "$deleteProfileY" DeleteProfile
    click "$deleteProfileX" "$deleteProfileY" 0.5
    click "$profileX" "$(( firstProfileY + profileSpacing ))" 0.5
    expect_screen "$phase: confirming" "$confirmX" "$confirmY" Confirm
    click "$confirmX" "$confirmY" 0.8
  fi
  phase="level selection"
  expect_screen "choosing the profile" "$newProfileX" "$newProfileY" NewProfile
  click "$profileX" "$firstProfileY" 2
}

# Random play: mostly on to the right, jumping, now and then back to the
# left, climbing, the jetpack, shots of every kind and the head-up display;
# pauses with the options, Return after a game over or at the level end.
random_play() {
  local until=$(( $(date +%s) + $1 ))
  local moves=(Right Right Right Right Left Up Down)
  local extras=(f f f e d s a i)
  while [ "$(date +%s)" -lt "$until" ]; do
    local move=${moves[$(( RANDOM % ${#moves[@]} ))]}
    xdotool keydown "$move" 2>/dev/null
    for _ in $(seq 1 $(( RANDOM % 6 + 1 ))); do
      local extra=${extras[$(( RANDOM % ${#extras[@]} ))]}
      xdotool keydown "$extra" 2>/dev/null
      pause "0.$(( RANDOM % 4 + 1 ))"
      xdotool keyup "$extra" 2>/dev/null
    done
    xdotool keyup "$move" 2>/dev/null
    local roll=$(( RANDOM % 100 ))
    if (( roll < 8 )); then
      xdotool key Return 2>/dev/null
      pause 1
    elif (( roll < 14 )); then
      pause_menu_round
    fi
    (( RANDOM % 10 )) || snapshot
  done
}

# The pause key does nothing in the level's dialogs (the intro, the level end,
# a game over): then there is no pause menu, and the play goes on.
pause_menu_round() {
  phase="pause menu"
  key p
  pause 0.8
  shows "$resumeX" "$resumeY" Resume || { phase="playing"; return 0; }
  if (( RANDOM % 2 )); then
    change_options "$pauseOptionsX" "$pauseOptionsY" "in game"
  fi
  phase="resuming"
  expect_screen "$phase" "$resumeX" "$resumeY" Resume
  click "$resumeX" "$resumeY" 1
  phase="playing"
}

play_level() {
  local index=$1
  local area=$(( index / 4 + 1 )) number=$(( index % 4 + 1 ))
  phase="level selection"
  expect_screen "$phase" "$backX" "$backY" Back
  # The buttons appear once every sound is loaded.
  pause 1
  level="$area-$number"
  levelStart=$(date +%s%N)
  echo "soak: $(( $(date +%s) - startTime )) s: level $level"
  phase="starting"
  click "$(( levelX0 + (area - 1) * areaSpacing ))" "$(( firstLevelY + (number - 1) * levelSpacing ))" 4
  phase="playing"
  random_play "$2"
  leave_level
}

# Through the pause menu while the level runs; Escape after a game over or at
# the level end, where the pause key does nothing; again a moment later while
# the level's intro plays, which takes neither; back to the main menu.
leave_level() {
  for _ in 1 2 3 4 5; do
    phase="leaving through the pause menu"
    key p
    pause 0.8
    if shows "$leaveX" "$leaveY" LeaveLevel; then
      click "$leaveX" "$leaveY" 2
      break
    fi
    phase="leaving with Escape"
    key Escape
    pause 1.5
    shows "$backX" "$backY" Back && break
  done
  level="menus"
  levelStart=0
  phase="level selection"
  expect_screen "back from the level selection" "$backX" "$backY" Back
  click "$backX" "$backY" 1
  phase="profile selection"
  expect_screen "back from the profile selection" "$backX" "$backY" Back
  click "$backX" "$backY" 1.5
}

# Straight from the start into a volcano or lab level, as fast as the menus
# go: its buttons show while the last sound (the lava) may still be loading
# on the preloader, and the lava asks for that sound once the level runs.
rush_to_level() {
  local index=$(( 4 + RANDOM % 8 ))
  local area=$(( index / 4 + 1 )) number=$(( index % 4 + 1 ))
  phase="rushing to a level"
  expect_screen "rushing to a level: Play" "$playX" "$playY" Play
  click "$playX" "$playY" 0.3
  expect_screen "rushing to a level: the profile" "$newProfileX" "$newProfileY" NewProfile
  click "$profileX" "$firstProfileY" 0.3
  expect_screen "rushing to a level: the level selection" "$backX" "$backY" Back
  level="$area-$number"
  levelStart=$(date +%s%N)
  echo "soak: $(( $(date +%s) - startTime )) s: level $level, at once after the start"
  for _ in $(seq 1 40); do
    click "$(( levelX0 + (area - 1) * areaSpacing ))" "$(( firstLevelY + (number - 1) * levelSpacing ))" 0.1
  done
  phase="playing"
  random_play 12
  leave_level
}

# --- the soak -----------------------------------------------------------------
startTime=$(date +%s)
endTime=$(( startTime + seconds ))
round=0
# SOAK_RESTART_EVERY=1 starts the game anew after every round.
restartEvery=${SOAK_RESTART_EVERY:-3}
levelIndex=$(( seed % 12 ))
start_game
rush_to_level
while [ "$(date +%s)" -lt "$endTime" ]; do
  left=$(( endTime - $(date +%s) ))
  playTime=$(( left < 50 ? (left > 8 ? left - 8 : 5) : 30 + RANDOM % 20 ))
  visit_side_menus
  change_options "$optionsX" "$optionsY" "main menu"
  profiles_round
  play_level "$levelIndex" "$playTime"
  levelIndex=$(( (levelIndex + 1) % 12 ))
  round=$(( round + 1 ))
  if (( round % restartEvery == 0 )) && [ "$(date +%s)" -lt "$endTime" ]; then
    quit_game
    start_game
    rush_to_level
  fi
done
quit_game
echo "soak: clean after $(( $(date +%s) - startTime )) s, $round rounds (seed $seed)"
trap - EXIT
cleanup
rm -rf "$work"
