#!/usr/bin/env bash
# Installs what is missing, builds, and plays: a window when there is a
# display, a headless autoplay run otherwise. Extra arguments go to the game.
# The studio's services (content/services/) are served on 127.0.0.1 for the
# run, so the cross-promotion shows the demo catalogue; the server stops when
# the game ends.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" --target stuntline
build=${BUILD_DIR:-$root/build}

port=${SERVICES_PORT:-8765}
"$root/scripts/serve-services.sh" "$port" >"${TMPDIR:-/tmp}/stuntline-services.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT
# Give the server a moment to listen; the game plays on without it anyway.
for _ in $(seq 1 50); do
  if python3 -c "import socket,sys; s=socket.socket(); s.settimeout(0.1); sys.exit(s.connect_ex(('127.0.0.1', $port)))" 2>/dev/null; then
    break
  fi
  kill -0 "$server" 2>/dev/null || { echo "play: the services did not start (see ${TMPDIR:-/tmp}/stuntline-services.log); playing without them" >&2; break; }
  sleep 0.1
done
services=(--services "http://127.0.0.1:$port")

status=0
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  "$build/src/stuntline" "${services[@]}" "$@" || status=$?
else
  export SDL_AUDIODRIVER=dummy
  "$build/src/stuntline" --headless --autoplay "${services[@]}" "$@" || status=$?
fi
exit "$status"
