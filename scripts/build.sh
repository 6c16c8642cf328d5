#!/usr/bin/env bash
# Configures and builds the project into build/ (CMake + Ninja). "--target NAME" (repeatable)
# builds only that target and what it needs; every other argument goes to CMake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=()
configure=()
while (($# > 0)); do
  if [[ $1 == --target && $# -ge 2 ]]; then
    targets+=(--target "$2")
    shift 2
  else
    configure+=("$1")
    shift
  fi
done

# The compiler cache sees paths relative to the checkout and ignores the build folder's own path,
# so a fresh clone anywhere reuses what an earlier build of the same code compiled.
launcher=()
if command -v ccache >/dev/null; then
  cache="env;CCACHE_BASEDIR=$PWD;CCACHE_NOHASHDIR=1;ccache"
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER="$cache" -DCMAKE_C_COMPILER_LAUNCHER="$cache")
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "${configure[@]}" >/dev/null
cmake --build build -j"$(nproc)" "${targets[@]}"
