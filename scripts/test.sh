#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test; then builds Tessaron2 for its board (armhf)
# and runs the controller's main tests under the ARM emulator (scripts/test-armhf.sh runs all of
# them). Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
(cd build && ctest --output-on-failure --parallel "$(nproc)" --timeout 300)
bash scripts/test-armhf.sh --ci
