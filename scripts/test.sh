#!/usr/bin/env bash
# Builds Quarn II and runs the whole test suite twice: a normal build, then a
# build under AddressSanitizer and UndefinedBehaviorSanitizer; last the bounded
# fuzz runs. Everything it needs is installed first.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

./scripts/install-deps.sh

jobs=$(nproc)
export ALSOFT_DRIVERS=null           # no sound card on test machines
# Leak checks are on per test program (LEAK_CHECK); window programs keep them off.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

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

if [ -x "$root/scripts/fuzz.sh" ]; then
  echo "== fuzzing =="
  "$root/scripts/fuzz.sh"
fi
