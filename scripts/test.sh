#!/usr/bin/env bash
# Builds Quarn II and runs the whole test suite twice: a normal build, then a
# build under AddressSanitizer and UndefinedBehaviorSanitizer. The media and
# shell test programs, the ones with threads, run a third time under
# ThreadSanitizer. Then the shipped game is soaked for a few minutes in both
# sanitizer builds at once, and last come the bounded fuzz runs. Any sanitizer
# report fails the run. Everything it needs is installed first.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

./scripts/install-deps.sh

jobs=$(nproc)
export ALSOFT_DRIVERS=null           # no sound card on test machines
# Leak checks are on per test program (LEAK_CHECK); window programs keep them off.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Only reports inside the uninstrumented SFML, OpenAL and Mesa are suppressed.
export TSAN_OPTIONS="suppressions=$root/tests/soak/tsan.supp:halt_on_error=1:second_deadlock_stack=1"
export LP_NUM_THREADS=2              # Mesa's software renderer: a shared machine
soak_seconds=150

run_suite() {
  local dir=$1; shift
  cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  # xvfb-run -a picks a free display number, so two runs can share a machine.
  xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

echo "== normal build =="
run_suite "$root/build"
echo "== sanitizer build =="
# The whole-game test plays on the data the normal build laid out.
run_suite "$root/build-asan" -DQUARN_SANITIZE=ON -DQUARN_BUILD_BENCH=OFF -DQUARN_BUILD_DATA=OFF \
  -DQUARN_GAME_DATA="$root/build/Data"

echo "== thread sanitizer build: media and shell tests =="
tsan="$root/build-tsan"
cmake -S "$root" -B "$tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARN_TSAN=ON -DQUARN_BUILD_BENCH=OFF \
  -DQUARN_BUILD_DATA=OFF >/dev/null
cmake --build "$tsan" -j "$jobs" --target media_tests shell_tests QuarnII soak_profile
for folder in media shell; do
  # Run in the program's own test folder, CTest runs only that program's tests.
  xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
    ctest --test-dir "$tsan/tests/$folder" --output-on-failure -j "$jobs"
done

echo "== soak of the whole game, both sanitizer builds at once (${soak_seconds} s) =="
soak() {
  "$root/tests/soak/soak.sh" "$1/QuarnII" "$root/build/Data" "$1/tests/soak/soak_profile" "$soak_seconds" "$2"
}
soak "$root/build-asan" "$RANDOM" > "$root/build-asan/soak.log" 2>&1 &
asan_soak=$!
soak "$tsan" "$RANDOM" > "$tsan/soak.log" 2>&1 &
tsan_soak=$!
soak_failed=0
wait "$asan_soak" || soak_failed=1
wait "$tsan_soak" || soak_failed=1
for log in "$root/build-asan/soak.log" "$tsan/soak.log"; do
  if [ "$soak_failed" = 1 ]; then cat "$log"; else tail -n 1 "$log"; fi
done
[ "$soak_failed" = 0 ]

if [ -x "$root/scripts/fuzz.sh" ]; then
  echo "== fuzzing =="
  "$root/scripts/fuzz.sh"
fi
