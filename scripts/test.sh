#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite. Pass a preset name to pick another build (default: dev).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-dev}"
bash scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
