#!/usr/bin/env bash
# Builds and runs every benchmark (Release build in build-bench/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
BUILD_DIR="$root/build-bench" BUILD_TYPE=Release "$root/scripts/build.sh"
for b in "$root"/build-bench/bench/*/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b"
done
