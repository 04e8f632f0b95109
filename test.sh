#!/usr/bin/env bash
# Sets up, builds everything (the tests and benchmarks too) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
MERIDANE_SETUP_TESTS=1 scripts/setup
cmake -S . -B build -G Ninja -DMERIDANE_BUILD_TESTS=ON -DMERIDANE_BUILD_BENCH=ON >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j2
