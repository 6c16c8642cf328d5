#!/usr/bin/env bash
# Installs what is missing, builds, and runs the game in WORLD_DIR (the folder holding "Game.ini",
# "Data" and "World"). Without an argument it plays the project's generated demo world, which it
# writes into build/demo-world the first time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages.sh
scripts/build.sh

world=${1:-build/demo-world}
if [[ $# -eq 0 && ! -f "$world/Game.ini" ]]; then
  tools/make-world "$world"
fi
game=$(realpath build/game/quobb-hollowmere)
cd "$world"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display: running under a virtual X server."
  # Mesa's software renderer would spread every frame over all cores; drawn on one thread the
  # game's frames take as long and cost half the CPU. A real display is left as it is.
  export LP_NUM_THREADS=${LP_NUM_THREADS:-0}
  exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$game"
fi
exec "$game"
