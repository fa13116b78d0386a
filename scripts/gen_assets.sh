#!/usr/bin/env bash
# Regenerates every asset under content/ from its generator: the sounds
# (tools/sounds: Ogg Vorbis files and the sound sets listing them). The
# outputs are committed, so a fresh clone needs no run of this.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} >/dev/null
cmake --build "$build" -j"$(nproc)" --target sound_gen
"$build/tools/sounds/sound_gen" "$root/content"
