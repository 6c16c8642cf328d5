#!/usr/bin/env bash
# Runs the tests under the sanitizers, each kind in a build folder of its own:
#   build-asan  AddressSanitizer + UndefinedBehaviorSanitizer with float-cast-overflow (a number
#               converted out of its type's range), leak checking on;
#   build-tsan  ThreadSanitizer, over the audio tests (the only code with threads of its own).
#
#   scripts/sanitize.sh              every test under ASan + UBSan, then the audio under TSan
#   scripts/sanitize.sh --labelled   only the suites labelled "sanitize" (what CI runs)
#
# Other arguments go to ctest in the ASan run (for example -R Wav). Reports from system libraries
# are suppressed by the files in tests/sanitizers/, each line with its reason.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
source scripts/stages.sh

labelled=0
if [[ "${1:-}" == --labelled ]]; then
  labelled=1
  shift
fi

source scripts/compiler-cache.sh
configure() {
  cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNOK_BUILD_BENCHMARKS=OFF \
    "${launcher[@]}" "${@:2}" >/dev/null
}

export LIBGL_ALWAYS_SOFTWARE=1
export ALSOFT_DRIVERS=null
export ALSOFT_LOGLEVEL=0
# The runtime is kept from following __tls_get_addr: following it, it takes a dynamic thread-local
# block that starts 16 bytes past a page for one with a header before it, reads a made-up range out
# of that header, and the leak check faults on it as the process exits (see
# tests/sanitizers/dynamic_tls_probe.cpp). The blocks themselves come from malloc and stay reachable
# through the threads' own storage, so no leak hides.
export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1:intercept_tls_get_addr=0
export LSAN_OPTIONS=suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=suppressions=$root/tests/sanitizers/tsan.supp:halt_on_error=1:second_deadlock_stack=1
xvfb=(xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp -noreset")

address_stage() {
  configure build-asan -DTARNOK_ASAN=ON
  local selection=(--no-tests=error)
  if ((labelled)); then
    cmake --build build-asan -j"$(nproc)" --target sanitize_tests
    # A selection of the caller's may hold no labelled suite.
    selection=(-L sanitize --no-tests="$( (($# == 0)) && echo error || echo ignore)")
  else
    cmake --build build-asan -j"$(nproc)"
  fi
  cd build-asan
  "${xvfb[@]}" ctest --output-on-failure --timeout 1200 -j"$(nproc)" "${selection[@]}" "$@"
}
thread_stage() {
  configure build-tsan -DTARNOK_TSAN=ON
  cmake --build build-tsan -j"$(nproc)" --target audio_tests
  cd build-tsan/tests/engine/audio
  ./audio_tests --gtest_brief=1
}

echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
run_stage "AddressSanitizer + UndefinedBehaviorSanitizer$( ((labelled)) && echo ", labelled suites")" \
  address_stage "$@"
echo "== ThreadSanitizer: audio"
run_stage "ThreadSanitizer, audio" thread_stage
finish_stages
