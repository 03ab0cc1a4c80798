#!/usr/bin/env bash
# Sets up, builds and starts the game. Without a display it runs headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target halvex
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running headless."
  exec ./build/release/app/halvex --headless "$@"
fi
exec ./build/release/app/halvex "$@"
