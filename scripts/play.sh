#!/usr/bin/env bash
# Runs the game in WORLD_DIR, the folder holding "Game.ini", "Data" and "World", taken relative to
# the folder the command is run from. Without an argument it plays the project's generated demo
# world, build/demo-world, which the build writes and keeps in step with the game.
# The world folder is checked before anything else, so that a mistyped path costs no install or
# build; then it installs what is missing and builds the game alone (the tests and benchmarks are
# left to scripts/test.sh).
set -euo pipefail

usage="usage: scripts/play.sh [WORLD_DIR]"
if [[ ${1:-} == -h || ${1:-} == --help ]]; then
  echo "$usage"
  exit 0
fi
if (($# > 1)); then
  echo "$usage" >&2
  exit 2
fi
if (($# == 1)); then
  if [[ ! -f "$1/Game.ini" ]]; then
    echo "play.sh: $1 is not a game world: no Game.ini" >&2
    exit 2
  fi
  world=$(realpath -- "$1")
fi

cd "$(dirname "$0")/.."
scripts/install-packages.sh
if (($# == 1)); then
  scripts/build.sh --target quobb-hollowmere
else
  scripts/build.sh --target quobb-hollowmere --target demo_world
  world=$PWD/build/demo-world
fi

game=$PWD/build/game/quobb-hollowmere
cd "$world"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display: running under a virtual X server."
  # Mesa's software renderer would spread every frame over all cores; drawn on one thread the
  # game's frames take as long and cost half the CPU. A real display is left as it is.
  export LP_NUM_THREADS=${LP_NUM_THREADS:-0}
  exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$game"
fi
exec "$game"
