#!/usr/bin/env bash
# Serves the studio's services (the demo catalogue in content/services/) on
# 127.0.0.1 with Python's standard HTTP server, in the foreground:
#   scripts/serve-services.sh [PORT] [FOLDER]
# PORT defaults to the one of content/settings/services.json (8765), FOLDER
# to content/services. Only this machine can reach it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
port=${1:-8765}
folder=${2:-$root/content/services}
case "$port" in
  ''|*[!0-9]*) echo "serve-services: the port must be a number, not '$port'" >&2; exit 2 ;;
esac
[ -d "$folder" ] || { echo "serve-services: no folder $folder" >&2; exit 2; }
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$folder"
