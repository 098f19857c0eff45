#!/usr/bin/env bash
# run.sh: builds the fuzz targets (clang, libFuzzer, ASan and UBSan, in
# build-fuzz/ beside the sources) and runs every target for SECONDS (default
# 60), as many at once as there are cores, each on a corpus of its own that
# starts from its seeds. Crashes, timeouts (an input taking more than a
# second), out-of-memory (more than 2 GiB in all, or one allocation above
# 512 MiB) and escapes (a write outside the target's scratch folder) are
# kept and counted, and the run goes on past them. Prints one line per
# target; answers 1 when any target found anything.
#   fuzz/run.sh [SECONDS]
# Environment: FUZZ_JOBS (targets at once, default nproc), FUZZ_TARGETS (a
# grep -E pattern of the targets to run, default all), FUZZ_BUILD_DIR
# (default build-fuzz), FUZZ_OUT (default $FUZZ_BUILD_DIR/fuzz-run: corpora,
# artifacts/<target>/ with the inputs found, logs/).
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$HERE/.." && pwd)"
SECONDS_EACH="${1:-60}"
BUILD="${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
OUT="${FUZZ_OUT:-$BUILD/fuzz-run}"
JOBS="${FUZZ_JOBS:-$(nproc)}"

# The scratch folders of the targets (FuzzScratch.h) on a memory file system
# where there is one: every input writes and removes a few files there.
if [ -z "${VELQUEN_FUZZ_SCRATCH:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export VELQUEN_FUZZ_SCRATCH=/dev/shm
fi

export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$ROOT}" CCACHE_NOHASHDIR=true
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELQUEN_FUZZ=ON >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target fuzz_targets

mapfile -t TARGETS < <(find "$BUILD/fuzz-bin" -maxdepth 1 -type f -executable -printf '%f\n' | grep -E "${FUZZ_TARGETS:-.}" | sort)
mkdir -p "$OUT/logs" "$OUT/escapes"

# The dictionary of a target, which the build puts beside it.
dict_of() {
  [ -f "$BUILD/fuzz-bin/$1.dict" ] && printf '%s' "-dict=$BUILD/fuzz-bin/$1.dict"
  return 0
}

run_one() {
  local t="$1"
  mkdir -p "$OUT/corpus/$t" "$OUT/artifacts/$t"
  rm -f "$OUT/escapes/$t.log"
  # Fork mode: each input that crashes, hangs or blows up is kept and the
  # run goes on with a new process. Reports are not symbolized: with a
  # one-second timeout the alarm could land inside the symbolizer and stop
  # the process for good (replaying an input gives the names). The outer
  # timeout ends a target whose job hangs all the same.
  (cd "$OUT/artifacts/$t" &&
    QT_QPA_PLATFORM=offscreen VELQUEN_FUZZ_ESCAPES="$OUT/escapes/$t.log" \
    ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1:symbolize=0 UBSAN_OPTIONS=print_stacktrace=1:symbolize=0 \
    timeout -k 30 "$((SECONDS_EACH + 300))" "$BUILD/fuzz-bin/$t" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
      -max_total_time="$SECONDS_EACH" -timeout=1 -rss_limit_mb=2048 -malloc_limit_mb=512 -max_len=65536 -detect_leaks=0 \
      $(dict_of "$t") -artifact_prefix="$OUT/artifacts/$t/" "$OUT/corpus/$t" "$HERE/seeds/$t" \
      >"$OUT/logs/$t.log" 2>&1) || true
}
export -f run_one dict_of
export OUT BUILD HERE SECONDS_EACH

printf '%s\n' "${TARGETS[@]}" | xargs -P "$JOBS" -I{} bash -c 'run_one {}'

found=0
printf '%-18s %12s %8s %8s %9s %5s %8s\n' target executions corpus crashes timeouts oom escapes
for t in "${TARGETS[@]}"; do
  log="$OUT/logs/$t.log"
  # The last status line of the fork mode: "#N: cov: .. corp: C .. oom/timeout/crash: O/T/K".
  last="$(grep -E '^#[0-9]+: cov:' "$log" | tail -1 || true)"
  execs="$(sed -nE 's/^#([0-9]+):.*/\1/p' <<<"$last")"
  oom_t_c="$(sed -nE 's/.*oom\/timeout\/crash: ([0-9]+)\/([0-9]+)\/([0-9]+).*/\1 \2 \3/p' <<<"$last")"
  read -r oom timeouts crashes <<<"${oom_t_c:-0 0 0}"
  corpus="$(find "$OUT/corpus/$t" -type f | wc -l)"
  escapes=0
  [ -f "$OUT/escapes/$t.log" ] && escapes="$(wc -l <"$OUT/escapes/$t.log")"
  printf '%-18s %12s %8s %8s %9s %5s %8s\n' "$t" "${execs:-?}" "$corpus" "$crashes" "$timeouts" "$oom" "$escapes"
  if [ -z "$execs" ] || [ "$crashes" != 0 ] || [ "$timeouts" != 0 ] || [ "$oom" != 0 ] || [ "$escapes" != 0 ]; then
    found=1
  fi
done
echo "Logs in $OUT/logs, inputs found in $OUT/artifacts/<target>/"
exit "$found"
