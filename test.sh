#!/usr/bin/env bash
# Sets up, builds everything (the tests and benchmarks too) and runs every test.
# Run as root with MERIDANE_TEST_USER naming an unprivileged account (as CI
# does), it runs the tests as that account, as an ordinary user runs them, on
# the build folder handed over to it; then, as root, only the tests that try
# what needs root's rights (label root).
set -euo pipefail
cd "$(dirname "$0")"
MERIDANE_SETUP_TESTS=1 scripts/setup
cmake -S . -B build -G Ninja -DMERIDANE_BUILD_TESTS=ON -DMERIDANE_BUILD_BENCH=ON >/dev/null
cmake --build build
if [[ -z ${MERIDANE_TEST_USER:-} ]]; then
  ctest --test-dir build --output-on-failure -j2
  exit
fi
if [[ $(id -u) -ne 0 ]]; then
  echo "test.sh: MERIDANE_TEST_USER needs root, who hands the build folder over and runs the root tests" >&2
  exit 2
fi
chown -R "$MERIDANE_TEST_USER": build
runuser -u "$MERIDANE_TEST_USER" -- ctest --test-dir build --output-on-failure -j2
ctest --test-dir build --output-on-failure -j2 -L root
