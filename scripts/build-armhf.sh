#!/usr/bin/env bash
# Builds Tessaron2 for its board (32-bit ARM, Debian armhf) into ./build-armhf: the program,
# panel_sim and the controller's tests, with Debian's cross compiler (install-deps.sh installs it)
# and a sysroot of Debian's armhf packages unpacked into a folder of its own, so that the host's
# installed packages stay as they are. The sysroot is made once per package list and kept in
# ${XDG_CACHE_HOME:-~/.cache}/velmora-armhf for the next build on this machine; it comes from
# Debian's mirror alone. Prints the sysroot's path as its last line.
# Options: --parallel N (jobs, default all cores); other arguments go to the build (--target ...).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs="$(nproc)"
if [ "${1:-}" = "--parallel" ]; then
  jobs="$2"
  shift 2
fi

bash scripts/install-deps.sh

. /etc/os-release
suite="${VERSION_CODENAME:?no Debian release named in /etc/os-release}"
mirror="http://deb.debian.org/debian"
# What the controller's build, its tests under the emulator and the board's program need.
packages=(
  libc6-dev libstdc++-12-dev
  qtbase5-dev libqt5opengl5-dev qttranslations5-l10n
  libarchive-dev libssl-dev zlib1g-dev
  fonts-wqy-zenhei fonts-wqy-microhei fonts-dejavu-core
)

cache="${XDG_CACHE_HOME:-$HOME/.cache}/velmora-armhf"
layout=2   # what make_sysroot leaves: a new one makes a new sysroot
key="$(printf '%s\n' "$layout" "$suite" "$mirror" "${packages[@]}" | sha256sum | cut -c1-16)"
sysroot="$cache/sysroot-$suite-$key"

# Absolute links inside the sysroot ("libm.so -> /lib/...") point into the host once the folder
# is not "/": they become relative, without resolving through the host's own links.
relative_links() {
  local root="$1" link target
  while IFS= read -r -d '' link; do
    target="$(readlink "$link")"
    ln -sfn "$(realpath -s -m --relative-to="$(dirname "/${link#"$root"/}")" "$target")" "$link"
  done < <(find "$root" -type l -lname '/*' -print0)
}

make_sysroot() {
  local folder="$sysroot.part"
  rm -rf "$folder"
  # Unpacked, not installed: no package's scripts run, nothing runs under an emulator.
  mmdebstrap --quiet --variant=extract --architectures=armhf --include="$(IFS=,; echo "${packages[*]}")" \
    "$suite" "$folder" "deb $mirror $suite main" "deb $mirror $suite-updates main" \
    "deb http://deb.debian.org/debian-security $suite-security main"
  relative_links "$folder"
  # The emulator looks for every path in the sysroot first: the machine's own devices, processes
  # and temporary files are to be found where they are.
  rm -rf "$folder/var/cache/apt" "$folder/var/lib/apt/lists" "$folder/dev" "$folder/proc" "$folder/sys" \
    "$folder/run" "$folder/tmp"
  mv "$folder" "$sysroot"
}

mkdir -p "$cache"
(
  flock 9
  [ -d "$sysroot" ] || make_sysroot
) 9>"$cache/lock"

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [ ! -f build-armhf/CMakeCache.txt ]; then
  cmake -S . -B build-armhf "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/armhf-toolchain.cmake -DCMAKE_SYSROOT="$sysroot" >&2
fi
cmake --build build-armhf --parallel "$jobs" "$@" >&2
echo "$sysroot"
