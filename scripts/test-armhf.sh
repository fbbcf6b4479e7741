#!/usr/bin/env bash
# Builds Tessaron2's tests for its board (scripts/build-armhf.sh) and runs them under the ARM
# emulator (Debian's qemu-arm), offscreen. With --ci only the named part that CI runs: the show
# player and its music, time code, radios, the panel links, the loop, the command runner, the
# board's choice and the signed update (with the PC link's install). Only the tests that run are
# built, with --build-jobs N jobs (default all cores); with --no-build the tests of build-armhf run as
# they were built. Every other argument goes to ctest after its defaults (--parallel with all
# cores, --output-on-failure, --timeout 900), so that --parallel N, -R and -E choose how many and
# which tests run (and which are built). Exits non-zero on any failure.
#
# The tests run in a sandbox of their own (bubblewrap): their own user, mount, network and process
# namespaces, the machine's file systems read-only but the build folder, a fresh /tmp, a device
# folder without /dev/mem and a network of the loopback alone. Inside it they are root of the
# sandbox alone, whoever starts them: nothing they do reaches the machine's clock, network,
# processes or files.
set -euo pipefail
cd "$(dirname "$0")/.."

ci_tests='^(tst_show_player|tst_audio_output|tst_timecode|tst_rf22b|tst_air|tst_panel_link|tst_main_loop|tst_commandrunner|tst_board_choice|tst_update_package)$'
selection=()
build=1
build_jobs=()
ctest_arguments=()
while [ $# -gt 0 ]; do
  case "$1" in
    --ci) selection=(-R "$ci_tests"); shift ;;
    --no-build) build=; shift ;;
    --build-jobs) build_jobs=(--parallel "$2"); shift 2 ;;
    *) ctest_arguments+=("$1"); shift ;;
  esac
done
selection+=("${ctest_arguments[@]}")

if [ -n "$build" ]; then
  bash scripts/build-armhf.sh --configure > /dev/null
  mapfile -t tests < <(cd build-armhf && ctest -N "${selection[@]}" | sed -n 's/^ *Test *#[0-9]*: //p')
  [ ${#tests[@]} -gt 0 ] || { echo "test-armhf.sh: no test selected" >&2; exit 1; }
  bash scripts/build-armhf.sh "${build_jobs[@]}" --target "${tests[@]}" > /dev/null
elif [ ! -f build-armhf/CTestTestfile.cmake ]; then
  echo "test-armhf.sh: no build in build-armhf (run it without --no-build)" >&2
  exit 1
fi

build="$PWD/build-armhf"
# The sources (the tests' fixtures) and the sysroot may lie under /tmp, which the sandbox replaces.
sysroot="$(sed -n 's/^CMAKE_SYSROOT:[A-Z]*=//p' build-armhf/CMakeCache.txt)"
[ -d "$sysroot" ] || { echo "test-armhf.sh: build-armhf names no sysroot that exists" >&2; exit 1; }
exec bwrap --unshare-user --uid 0 --gid 0 --cap-add ALL --unshare-net --unshare-pid --unshare-ipc --unshare-uts \
  --die-with-parent --ro-bind / / --dev /dev --proc /proc --tmpfs /tmp \
  --ro-bind "$PWD" "$PWD" --ro-bind "$sysroot" "$sysroot" --bind "$build" "$build" \
  --setenv HOME /tmp --unsetenv XDG_RUNTIME_DIR --chdir "$build" \
  ctest --output-on-failure --parallel "$(nproc)" --timeout 900 "${selection[@]}"
