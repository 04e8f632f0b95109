#!/usr/bin/env bash
# Sets up, builds everything and runs Meridane.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup
cmake -S . -B build -G Ninja >/dev/null
cmake --build build
# Arguments go to the program: ./run.sh StartUp starts it in the tray.
exec build/app/Zentrik "$@"
