#!/usr/bin/env bash
# Builds Quarn II with its data and starts the game from the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
if [ ! -x build/QuarnII ]; then
  echo "The game executable is not built yet; see README.md." >&2
  exit 1
fi
cd build && exec ./QuarnII
