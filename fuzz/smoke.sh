#!/usr/bin/env bash
# smoke.sh: the smoke test of one fuzz target (the tests of label fuzz):
# fuzzes SECONDS on the corpus folders and fails on what an input does by
# itself: a crash, a sanitizer's report, an escape from the scratch folder,
# an out-of-memory, an input slow on its own.
#   fuzz/smoke.sh ARTIFACTS SECONDS TARGET [OPTION...] -- [CORPUS...]
# The options are the target's libFuzzer options, -timeout among them. An
# input that outlasts the timeout may only have been kept off the processor
# of a loaded machine: it is run again alone with the same options before it
# counts. Slow alone too, it fails the smoke; quick alone, the log names it
# with its size, its bytes and the time it took alone, it stays in
# ARTIFACTS, and the fuzzing goes on for what is left of SECONDS.
# (fuzz/run.sh's long runs keep every slow input, as they find them.)
set -uo pipefail
[ $# -ge 3 ] || { echo "usage: $0 ARTIFACTS SECONDS TARGET [OPTION...] -- [CORPUS...]" >&2; exit 2; }
ARTIFACTS="$1" SECONDS_ALL="$2" TARGET="$3"
shift 3
OPTIONS=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do OPTIONS+=("$1"); shift; done
[ $# -gt 0 ] && shift
CORPORA=("$@")
mkdir -p "$ARTIFACTS"
# libFuzzer's status for an input that outlasted -timeout.
TIMEOUT_CODE=70

LOG="$(mktemp)"
trap 'rm -f "$LOG"' EXIT
# The fuzzer's output goes to the test's log as it comes, and to LOG.
fuzzer() {
  "$TARGET" "${OPTIONS[@]}" -timeout_exitcode=$TIMEOUT_CODE -artifact_prefix="$ARTIFACTS/" "$@" 2>&1 | tee "$LOG"
  return "${PIPESTATUS[0]}"
}

end=$((SECONDS + SECONDS_ALL))
not_counted=()
# Each not counted timeout ends a fuzzer's run: a new one goes on for the
# time left.
left="$SECONDS_ALL"
while [ "$left" -ge 1 ]; do
  fuzzer -max_total_time="$left" "${CORPORA[@]}"
  status=$?
  [ "$status" -eq 0 ] && break
  # Anything but a timeout counts at once.
  [ "$status" -eq "$TIMEOUT_CODE" ] || exit "$status"
  input="$(sed -nE 's/.*Test unit written to (.*)$/\1/p' "$LOG" | tail -1)"
  if [ -z "$input" ] || [ ! -f "$input" ]; then
    echo "fuzz smoke: a timeout, its input not written: counted" >&2
    exit "$status"
  fi
  size="$(stat -c %s "$input")"
  took="$(sed -nE 's/.*ALARM: working on the last Unit for ([0-9]+) seconds.*/\1/p' "$LOG" | tail -1)"
  echo "fuzz smoke: $input ($size bytes) outlasted the timeout while fuzzing (${took:-?} s); run again alone:"
  fuzzer "$input"
  status=$?
  if [ "$status" -eq "$TIMEOUT_CODE" ]; then
    echo "fuzz smoke: $input ($size bytes) outlasted the timeout alone too: counted" >&2
    exit "$status"
  fi
  [ "$status" -eq 0 ] || exit "$status"
  alone="$(sed -nE 's/^Executed .* in ([0-9]+) ms$/\1/p' "$LOG" | tail -1)"
  echo "fuzz smoke: $input ($size bytes) took ${alone:-?} ms alone: not counted"
  if [ "$size" -gt 0 ] && [ "$size" -le 3000 ]; then
    echo "fuzz smoke: its bytes (base64):"
    base64 -w 76 "$input"
  fi
  not_counted+=("$input (${alone:-?} ms alone)")
  left=$((end - SECONDS))
done
if [ ${#not_counted[@]} -gt 0 ]; then
  echo "fuzz smoke: inputs slow only while fuzzing, quick alone (kept in $ARTIFACTS):"
  printf '  %s\n' "${not_counted[@]}"
fi
exit 0
