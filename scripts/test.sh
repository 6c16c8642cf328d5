#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under a virtual X server with Mesa's
# software OpenGL and OpenAL Soft's null device. The X server must not reset when its last client
# leaves: with tests running in parallel, a test connecting during a reset finds no display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages.sh
scripts/build.sh

export LIBGL_ALWAYS_SOFTWARE=1
export ALSOFT_DRIVERS=null
export ALSOFT_LOGLEVEL=0
cd build
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp -noreset" \
  ctest --output-on-failure --no-tests=error --timeout 600 -j"$(nproc)" "$@"
