#!/usr/bin/env bash
# Fuzzes one target for a bounded time: run_fuzzer.sh TARGET SEEDS WORK SECONDS.
# New inputs go to WORK/corpus (the seeds in the source tree stay as they
# are); a crash is written to WORK/ and fails the test. Once the fault is
# fixed, the crash file goes into SEEDS so every build replays it.
set -euo pipefail
target=$1 seeds=$2 work=$3 seconds=$4
mkdir -p "$work/corpus"
# One job: CI has two cores and the other fuzz tests run beside this one.
status=0
"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$work/" "$work/corpus" "$seeds" >"$work/fuzz.log" 2>&1 || status=$?
tail -n 40 "$work/fuzz.log"
if [ "$status" -ne 0 ]; then
  echo "fuzz: $target failed; the input is in $work/ (crash-*, timeout-* or oom-*)" >&2
fi
exit "$status"
