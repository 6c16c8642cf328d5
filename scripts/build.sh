#!/usr/bin/env bash
# Configures and builds the project into build/ (CMake + Ninja). "--target NAME" (repeatable)
# builds only that target and what it needs; every other argument goes to CMake's configure step.
# A folder configured before is configured again only when given such arguments: its build runs
# CMake again by itself when a CMake file changed.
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

if [[ ! -f build/build.ninja || ${#configure[@]} -gt 0 ]]; then
  source scripts/compiler-cache.sh
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "${configure[@]}" >/dev/null
fi
cmake --build build -j"$(nproc)" "${targets[@]}"
