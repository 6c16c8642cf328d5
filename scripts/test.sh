#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under a virtual X server with Mesa's
# software OpenGL and OpenAL Soft's null device. The X server must not reset when its last client
# leaves: with tests running in parallel, a test connecting during a reset finds no display.
#
# Then the suites labelled "sanitize" run again under AddressSanitizer + UndefinedBehaviorSanitizer
# with leak checking, and the audio tests under ThreadSanitizer (scripts/sanitize.sh, which runs
# the whole suite that way when called on its own). TARNOK_SANITIZE=0 leaves that second part out.
#
# The output ends with one line per stage and the verdict; the exit status is the verdict's.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/stages.sh
scripts/install-packages.sh

export LIBGL_ALWAYS_SOFTWARE=1
export ALSOFT_DRIVERS=null
export ALSOFT_LOGLEVEL=0
main_suite() {
  cd build
  xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp -noreset" \
    ctest --output-on-failure --no-tests=error --timeout 600 -j"$(nproc)" "$@"
}
run_stage "build" scripts/build.sh
if ! grep -q ': FAILED' "$TARNOK_STAGE_RESULTS"; then
  run_stage "tests" main_suite "$@"
  if [[ "${TARNOK_SANITIZE:-1}" != 0 ]]; then
    scripts/sanitize.sh --labelled "$@" || note_stage_failure "sanitizers" $?
  fi
fi
finish_stages
