#!/usr/bin/env bash
# Builds and starts Tessaron2 on this PC on the simulated board (--simulated-board) against the sample
# data root build/tools/sample_root: shell commands are only logged to its commands.log.
# Full screen by default; --window shows it in a 1280 x 800 window. Other arguments go to Qt.
# With TESSARON_STATUS_TTY and TESSARON_DMX_TTY set (build/tools/panel_sim prints them) it talks to
# the panel microcontroller simulator. Music plays into a sink that keeps the real rate; with
# TESSARON_AUDIO_RECORD naming a file it records what it played (raw PCM), and TESSARON_DSP names an
# OSS device to play on instead. A show with music for the autofire page:
#   build/tests/e2e_show_builder build/tools/sample_root/autofire demo
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [ "${1:-}" = "--window" ]; then
  export TESSARON_WINDOWED=1
  shift
fi
export TESSARON_ROOT="$PWD/build/tools/sample_root"
exec ./build/controller/Tessaron2 --simulated-board "$@"
