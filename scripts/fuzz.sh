#!/usr/bin/env bash
# Fuzzes one reader for a while with libFuzzer, built by clang with the address and undefined
# sanitizers in its own folder build-fuzz:
#   bash scripts/fuzz.sh TARGET [SECONDS]     e.g. bash scripts/fuzz.sh fuzz_project 600
# The targets are the fuzz_* programs of tests/fuzz/CMakeLists.txt (default run: 60 s). The run
# starts from the committed corpus; inputs that reach new code are kept in build-fuzz/corpus/TARGET.
# Inputs are as long as libFuzzer chooses from the corpus, except where a reader takes files whose
# cost lies in their length: pictures up to 4 MiB (an archive's largest member), so that data that
# inflate or decode beyond their size can be found.
# A crash leaves its input as build-fuzz/crash-*: once the reader is mended, commit that input to
# tests/fuzz/crashers/TARGET so that every test run replays it. Leaks that system libraries keep
# for good are left out by tests/fuzz/lsan.supp; every other leak stops the run.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?"usage: bash scripts/fuzz.sh TARGET [SECONDS]"}
seconds=${2:-60}
if ! command -v clang++ >/dev/null; then
  echo "clang is not installed (scripts/install-deps.sh installs it); without it the targets only replay their inputs" >&2
  exit 1
fi
if [ ! -f build-fuzz/CMakeCache.txt ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELMORA_FUZZ=ON -DVELMORA_SANITIZE=ON -DVELMORA_BUILD_BENCH=OFF
fi
cmake --build build-fuzz --target "$target"
corpus="build-fuzz/corpus/$target"
mkdir -p "$corpus"
cp -n tests/fuzz/corpus/"$target"/* "$corpus"/ 2>/dev/null || true
export LSAN_OPTIONS="suppressions=$PWD/tests/fuzz/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
cd build-fuzz
max_len=0   # libFuzzer's own choice
case "$target" in
  fuzz_pictures) max_len=$((4 << 20)) ;;
esac
QT_QPA_PLATFORM=offscreen "./tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len="$max_len" "corpus/$target"
