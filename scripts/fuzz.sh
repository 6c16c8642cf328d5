#!/usr/bin/env bash
# Fuzzes the file readers with libFuzzer: builds the harnesses with clang into build-fuzz/ and runs
# each for the given time, one after another.
#
#   scripts/fuzz.sh [SECONDS] [READER...]     readers: ini archive png wav ogg (default: all, 60 s)
#
# Each starts from its seed corpus (tests/fuzz/corpus/<reader>/) and the inputs it found before
# (build-fuzz/corpus/<reader>/). An input that crashes a reader, or that takes it longer than the
# time limit or more memory than the memory limit, is written to tests/fuzz/crashes/<reader>/, and
# nothing else is: commit it with the fix, and the test suite replays it from then on. The readers'
# own messages (one per broken file) are left out; libFuzzer's reports still show.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-60}
shift || true
readers=("$@")
((${#readers[@]})) || readers=(ini archive png wav ogg)

scripts/install-packages.sh --fuzz
source scripts/compiler-cache.sh
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTARNOK_FUZZ=ON -DTARNOK_BUILD_TESTS=OFF -DTARNOK_BUILD_BENCHMARKS=OFF "${launcher[@]}" >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target "${readers[@]/#/fuzz_}"

# Every input runs under limits of time (seconds) and memory (MB), so that a hang or a runaway
# allocation is a finding like a crash; libFuzzer's own default waits 1,200 s for one input. The
# Ogg reader waits for its checker, whose processor time follows the work an input asks for (many
# links, large codebooks): it gets longer, and its own process stays under the same limit.
limits=(-rss_limit_mb=2048)
declare -A timeout=([ini]=10 [archive]=10 [png]=10 [wav]=10 [ogg]=120)
# Only an input past those limits is a finding. libFuzzer also keeps any input that took over 10 s,
# as a "slow-unit-" file beside the crashes, and on a busy machine ordinary inputs do: its threshold
# is twice the time limit, which no input reaches before it is stopped as a time-out (the limit is
# looked at every half of it).
# The longest input each reader is given, well past its largest seed; inputs may take that length
# from the start (-len_control=0), where libFuzzer would otherwise grow them only slowly beyond the
# seeds. vorbisfile reads a file from 64 KB before its end too, so the Ogg reader takes files well
# past that.
declare -A max_len=([ini]=8192 [archive]=65536 [png]=65536 [wav]=65536 [ogg]=262144)

export LSAN_OPTIONS=suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
crashed=()
for reader in "${readers[@]}"; do
  echo "== $reader: $seconds s"
  mkdir -p "build-fuzz/corpus/$reader" "tests/fuzz/crashes/$reader"
  if ! "build-fuzz/tests/fuzz/fuzz_$reader" "build-fuzz/corpus/$reader" "tests/fuzz/corpus/$reader" \
      -max_total_time="$seconds" -artifact_prefix="tests/fuzz/crashes/$reader/" -print_final_stats=1 \
      -close_fd_mask=3 "${limits[@]}" -timeout="${timeout[$reader]}" -report_slow_units=$((2 * timeout[$reader])) \
      -max_len="${max_len[$reader]}" -len_control=0; then
    crashed+=("$reader")
  fi
done
if ((${#crashed[@]})); then
  echo "Crash, time-out or memory inputs written to tests/fuzz/crashes/ for: ${crashed[*]}"
  exit 1
fi
echo "No crash in ${readers[*]}"
