# Sourced by the test scripts from the checkout's root: runs each test stage with its output shown as
# it comes, and ends the whole run with one line per stage (how many tests passed of how many) and
# the overall verdict. A failing stage does not stop the stages after it; the verdict fails.
#
# The outermost script that sources this file owns the verdict; scripts it calls add their stages
# to the same list (TARNOK_STAGE_RESULTS names the file that holds it).
if [[ -z "${TARNOK_STAGE_RESULTS:-}" ]]; then
  TARNOK_STAGE_RESULTS=$(mktemp)
  export TARNOK_STAGE_RESULTS
  stages_owner=1
else
  stages_owner=0
fi

# The stage's count from a CTest or GoogleTest log: "P of T passed", or empty when neither printed one.
stage_count() {
  local log=$1 line total failed passed
  line=$(grep -Eo '[0-9]+ tests? failed out of [0-9]+' "$log" | tail -1 || true)
  if [[ -n $line ]]; then
    failed=${line%% *}
    total=${line##* }
    echo "$((total - failed)) of $total passed"
    return
  fi
  total=$(sed -nE 's/^\[==========\] ([0-9]+) tests? from .* ran\..*/\1/p' "$log" | tail -1)
  if [[ -n $total ]]; then
    passed=$(sed -nE 's/^\[  PASSED  \] ([0-9]+) tests?\..*/\1/p' "$log" | tail -1)
    echo "${passed:-0} of $total passed"
  fi
}

# run_stage NAME COMMAND...: runs the command (a function too, stopping at its first failing
# command), keeps its output for the count, and notes the stage's line.
run_stage() {
  local name=$1 log status count
  shift
  log=$(mktemp)
  set +e
  (set -e; "$@") 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  set -e
  count=$(stage_count "$log")
  rm -f "$log"
  if ((status == 0)); then
    printf '%s: %s\n' "$name" "${count:-done}" >>"$TARNOK_STAGE_RESULTS"
  else
    printf '%s: FAILED (exit code %d)%s\n' "$name" "$status" "${count:+, $count}" >>"$TARNOK_STAGE_RESULTS"
  fi
}

# note_stage_failure NAME STATUS: notes a stage that ended before it could note itself.
note_stage_failure() {
  printf '%s: FAILED (exit code %d)\n' "$1" "$2" >>"$TARNOK_STAGE_RESULTS"
}

# Prints the stages' lines and the verdict when this script owns them; its exit status is the verdict's.
finish_stages() {
  ((stages_owner)) || return 0
  local failed=0
  echo
  echo "== Verdict"
  cat "$TARNOK_STAGE_RESULTS"
  grep -q ': FAILED' "$TARNOK_STAGE_RESULTS" && failed=1
  rm -f "$TARNOK_STAGE_RESULTS"
  if ((failed)); then
    echo "FAILED"
    return 1
  fi
  echo "All stages passed"
}
