#!/usr/bin/env bash
# Installs every Debian package that building, testing and playing Quarn II needs.
# Safe to run again: packages already present are left alone.
set -euo pipefail

packages=(
  # toolchain and test frameworks
  build-essential cmake pkg-config clang libclang-rt-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # libraries the game links against
  libsfml-dev libboost-dev libboost-filesystem-dev libboost-system-dev
  libgl1-mesa-dev libglu1-mesa-dev libopenal-dev
  # headless window and sound for tests
  xvfb xauth libgl1-mesa-dri mesa-utils libopenal1
  # key and pointer input for the whole-game test and the soak (screenshots: imagemagick, below)
  xdotool
  # the file cases of the game (tests/files): a small full file system of their own (unshare, mount)
  util-linux mount
  # sanitizer runtimes (AddressSanitizer, UndefinedBehaviorSanitizer, ThreadSanitizer)
  libasan8 libubsan1 libtsan2
  # fonts
  fonts-dejavu-core fonts-comfortaa
  # data generation: pictures, sounds and music
  librsvg2-bin imagemagick sox abcmidi fluidsynth fluid-soundfont-gm vorbis-tools
  python3
  # measuring the shipped game and its memory (bench/graphics/measure-game.sh with xdotool, bench/README.md)
  heaptrack
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
