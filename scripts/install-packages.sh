#!/usr/bin/env bash
# Installs the Debian 12 packages the project builds, runs and tests with. Idempotent: when every
# package is present it only asks dpkg once, for all of them, and returns. With --fuzz it adds clang
# and its libFuzzer (scripts/fuzz.sh).
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libglfw3-dev libglew-dev libgl1-mesa-dri mesa-utils
  libftgl-dev libfreetype-dev fonts-dejavu-core libpng-dev zlib1g-dev libspng-dev
  libopenal-dev libvorbis-dev libogg-dev
  libpython3.11-dev python3.11 python3-lib2to3 python3-pil
  xvfb xauth libx11-dev sox vorbis-tools
)
if [[ "${1:-}" == --fuzz ]]; then
  PACKAGES+=(clang-14 libclang-rt-14-dev)
fi

declare -A installed=()
while read -r package status; do
  if [[ $status == installed ]]; then
    installed[$package]=1
  fi
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${PACKAGES[@]}" 2>/dev/null || true)
missing=()
for package in "${PACKAGES[@]}"; do
  [[ -n ${installed[$package]:-} ]] || missing+=("$package")
done
((${#missing[@]} == 0)) && exit 0

as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
