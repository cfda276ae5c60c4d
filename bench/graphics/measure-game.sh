#!/usr/bin/env bash
# Measures the shipped game in level 1-1 (or in the main menu with its demo
# level): CPU per rendered frame and peak resident memory, on a virtual
# display with Mesa's software renderer.
#
#   bench/graphics/measure-game.sh BUILD_FOLDER [level|menu] [SECONDS]
#
# The game runs in a fresh folder whose Data links to the build folder's
# archives, with the default configuration (window, vertical sync mode, which
# does not throttle on the virtual display). xdotool clicks through the menus:
# Play, New profile, a name, the profile, level 1-1. After 15 seconds in the
# level, for SECONDS (15 by default): Mesa's frame counter (GALLIUM_HUD fps,
# written every half second), the process's utime + stime from /proc/PID/stat,
# and at the end VmHWM from /proc/PID/status. LP_NUM_THREADS is passed on as
# it is set (2 when unset, the setting bench/README.md's figures are for).
# ANTIALIASING=off writes a
# configuration with antialiasing off (the default configuration has it on).
set -euo pipefail

build=$(cd "${1:?build folder}" && pwd)
where=${2:-level}
seconds=${3:-15}
: "${LP_NUM_THREADS:=2}"
export LP_NUM_THREADS ALSOFT_DRIVERS=null

work=$(mktemp -d)
trap 'kill "$game" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/Data" "$work/hud"
for archive in Levels.qrn Resources1.qrn Resources2.qrn Resources3.qrn; do
  ln -s "$build/Data/$archive" "$work/Data/$archive"
done

if [ "${ANTIALIASING:-on}" = off ]; then
  printf '..:: Quarn Config File (Version 2.3.3) ::..\n\n.: Options :.\n%s\n' \
    '{0; 2; 0; 100; 100; Left; Right; Up; Down; F; E; D; S; A; P; I}' > "$work/Data/Config.txt"
fi

cd "$work"
GALLIUM_HUD=fps GALLIUM_HUD_VISIBLE=false GALLIUM_HUD_DUMP_DIR="$work/hud" "$build/QuarnII" >/dev/null 2>&1 &
game=$!

window=""
for _ in $(seq 50); do
  window=$(xdotool search --name "^Quarn II$" 2>/dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "no game window" >&2; exit 1; }
sleep 3

click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 2; }
if [ "$where" = level ]; then
  click 494 293                       # Play
  click 134 256                       # New profile
  xdotool type --delay 100 Bench; sleep 0.5
  xdotool key --delay 200 Return; sleep 1.5
  click 494 395                       # the new profile
  click 354 394                       # level 1-1
fi
sleep 15

cpu_ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
frames_so_far() { awk '{n += $1 / 2} END {printf "%d", n}' "$work/hud/fps" 2>/dev/null || echo 0; }
ticks0=$(cpu_ticks); frames0=$(frames_so_far)
sleep "$seconds"
ticks1=$(cpu_ticks); frames1=$(frames_so_far)
hwm=$(awk '/VmHWM/ {print $2}' "/proc/$game/status")
hz=$(getconf CLK_TCK)

awk -v t="$((ticks1 - ticks0))" -v hz="$hz" -v f="$((frames1 - frames0))" -v s="$seconds" -v hwm="$hwm" \
    -v lp="$LP_NUM_THREADS" -v where="$where" -v aa="${ANTIALIASING:-on}" 'BEGIN {
  cpu = t / hz
  per = f > 0 ? 1000 * cpu / f : 0
  printf "%s: %d frames in %d s (%.1f fps), CPU %.1f s (%.1f cores), %.1f ms CPU per frame, VmHWM %.0f MB, LP_NUM_THREADS=%s, antialiasing %s\n",
         where, f, s, f / s, cpu, cpu / s, per, hwm / 1024, lp, aa
}'
