#!/usr/bin/env bash
# Installs what is missing, builds, and plays: a window when there is a
# display, a headless autoplay run otherwise. Extra arguments go to the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" --target stuntline
build=${BUILD_DIR:-$root/build}
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/src/stuntline" "$@"
else
  export SDL_AUDIODRIVER=dummy
  exec "$build/src/stuntline" --headless --autoplay "$@"
fi
