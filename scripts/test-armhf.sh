#!/usr/bin/env bash
# Builds Tessaron2 for its board (scripts/build-armhf.sh) and runs the controller's tests built for
# it under the ARM emulator (Debian's qemu-arm), offscreen. With --ci only the named part that CI
# runs: the show player, time code, radios, the panel links, the loop, the command runner, the
# board's choice and the signed update (with the PC link's install). Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

selection=()
if [ "${1:-}" = "--ci" ]; then
  selection=(-R '^(tst_show_player|tst_audio_output|tst_timecode|tst_rf22b|tst_air|tst_panel_link|tst_main_loop|tst_commandrunner|tst_board_choice|tst_update_package)$')
  shift
fi
bash scripts/build-armhf.sh "$@" > /dev/null
cd build-armhf
# In a PID namespace of its own: nothing a test under the emulator does can signal a process of
# the machine outside it.
exec unshare --pid --fork --mount-proc --kill-child \
  ctest --output-on-failure --parallel "$(nproc)" --timeout 900 "${selection[@]}"
