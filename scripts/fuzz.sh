#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang under AddressSanitizer
# in build-fuzz/ and runs each for a bounded time. Each target starts from its
# corpus in tests/fuzz/corpus/<target>/ (kept in the repository: inputs that
# once failed belong there as regression cases); new inputs found on the way
# go to build-fuzz/corpus/<target>/, crash inputs to build-fuzz/artifacts/.
#
#   scripts/fuzz.sh                 every target, FUZZ_TIME seconds each (36:
#                                   five targets share three minutes of CI)
#   scripts/fuzz.sh fuzz_memoryreader
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build="$root/build-fuzz"
seconds=${FUZZ_TIME:-36}
per_input=${FUZZ_INPUT_TIMEOUT:-10}

sanitize="-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$sanitize" -DCMAKE_CXX_FLAGS="$sanitize" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address" \
  -DQUARN_FUZZ=ON -DBUILD_TESTING=OFF -DQUARN_BUILD_DATA=OFF -DQUARN_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_targets

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for source in "$root"/tests/fuzz/fuzz_*.cpp; do
    targets+=("$(basename "$source" .cpp)")
  done
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
# The targets of the game's files work in a folder of their own, in memory
# where the system offers that, since every save is synced to the disk.
memory=/dev/shm
[ -d "$memory" ] && [ -w "$memory" ] || memory=${TMPDIR:-/tmp}
export QUARN_FUZZ_FILES=$(mktemp -d "$memory/quarn-fuzz-XXXXXX")
trap 'rm -rf "$QUARN_FUZZ_FILES"' EXIT
failed=()
for target in "${targets[@]}"; do
  seeds="$root/tests/fuzz/corpus/$target"
  work="$build/corpus/$target"
  artifacts="$build/artifacts/$target/"
  mkdir -p "$seeds" "$work" "$artifacts"
  options=(-max_total_time="$seconds" -timeout="$per_input" -rss_limit_mb=2048
           -artifact_prefix="$artifacts" -print_final_stats=1)
  if [ -f "$root/tests/fuzz/$target.dict" ]; then
    options+=(-dict="$root/tests/fuzz/$target.dict")
  fi
  echo "== $target: ${seconds}s =="
  if ! "$build/tests/fuzz/$target" "${options[@]}" "$work" "$seeds"; then
    echo "$target FAILED: the failing input is in $artifacts;" \
         "once fixed, copy it into tests/fuzz/corpus/$target/" >&2
    failed+=("$target")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing failed: ${failed[*]}" >&2
  exit 1
fi
echo "fuzzing: no findings"
