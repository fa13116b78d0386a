#!/usr/bin/env bash
# Builds the benchmarks (Release build in build-bench/) and runs them.
#
#   bash scripts/bench.sh         every benchmark; the stunt level last, at 250,
#                                 1,000 and 4,000 colliders
#   bash scripts/bench.sh stunt   the stunt level only
#   bash scripts/bench.sh windowed
#                                 the windowed game's frame at 1280x720 under
#                                 xvfb-run at quality 0, 2 and 6 (frames per
#                                 second, main-thread CPU per frame and its split)
#
# The stunt level runs its modes side by side, STUNT_REPEAT (5) times each per
# size, and prints the median CPU time per step and the engine/direct ratio;
# it fails when the modes do not agree on what happened (then the ratio would
# compare different work).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
only=${1:-all}
case "$only" in
  all|stunt|windowed) ;;
  *) echo "usage: $0 [stunt|windowed]" >&2; exit 2 ;;
esac
"$root/scripts/install-deps.sh"
if [ "$only" = windowed ]; then
  BUILD_DIR="$root/build-bench" BUILD_TYPE=Release "$root/scripts/build.sh" --target stuntline
  exec python3 "$root/bench/game/windowed_frame.py" "$root/build-bench/src/stuntline" \
    --repeat "${WINDOWED_REPEAT:-3}"
fi
BUILD_DIR="$root/build-bench" BUILD_TYPE=Release "$root/scripts/build.sh" --target benchmarks
if [ "$only" = all ]; then
  for b in "$root"/build-bench/bench/*/bench_*; do
    [ -x "$b" ] || continue
    [ "$(basename "$b")" = bench_stunt_level ] && continue
    echo "== $(basename "$b")"
    "$b"
  done
fi
echo "== bench_stunt_level"
"$root/build-bench/bench/physics/bench_stunt_level" --colliders 250,1000,4000 --repeat "${STUNT_REPEAT:-5}"
