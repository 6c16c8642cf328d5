# Sourced by the build scripts from the checkout's root: sets `launcher` to the CMake options that
# put the compiler cache in front of the compilers, when it is installed. The cache sees paths
# relative to the checkout and ignores the build folder's own path, so a fresh clone anywhere reuses
# what an earlier build of the same code compiled.
launcher=()
if command -v ccache >/dev/null; then
  cache="env;CCACHE_BASEDIR=$PWD;CCACHE_NOHASHDIR=1;ccache"
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER="$cache" -DCMAKE_C_COMPILER_LAUNCHER="$cache")
fi
