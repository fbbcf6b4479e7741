#!/usr/bin/env bash
# Builds Tessaron2 for its board (32-bit ARM, Debian armhf) into ./build-armhf: the program,
# panel_sim and the controller's tests, with Debian's cross compiler (install-deps.sh installs it)
# and a sysroot of Debian's armhf packages unpacked into a folder of its own, so that the host's
# installed packages stay as they are. The packages come through this machine's own apt sources
# (its sources.list and sources.list.d), read by an apt of the sysroot's own that knows armhf. The
# sysroot is made once per package list and sources and kept in
# ${XDG_CACHE_HOME:-~/.cache}/velmora-armhf for the next build on this machine. Prints the
# sysroot's path as its last line.
# Options: --parallel N (jobs, default all cores); --configure (make the sysroot and configure,
# build nothing); other arguments go to the build (--target ...).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs="$(nproc)"
configure_only=
while [ $# -gt 0 ]; do
  case "$1" in
    --parallel) jobs="$2"; shift 2 ;;
    --configure) configure_only=1; shift ;;
    *) break ;;
  esac
done

bash scripts/install-deps.sh

. /etc/os-release
suite="${VERSION_CODENAME:?no Debian release named in /etc/os-release}"
# The machine's apt sources, one-line and deb822 files alike, as its own apt reads them.
eval "$(apt-config shell source_list Dir::Etc::sourcelist/f source_parts Dir::Etc::sourceparts/d)"
sources=()
[ -f "$source_list" ] && sources+=("$source_list")
for file in "$source_parts"*.list "$source_parts"*.sources; do
  [ -f "$file" ] && sources+=("$file")
done
[ ${#sources[@]} -gt 0 ] || { echo "build-armhf.sh: this machine has no apt sources" >&2; exit 1; }
# What the controller's build, its tests under the emulator and the board's program need.
packages=(
  libc6-dev libstdc++-12-dev
  qtbase5-dev libqt5opengl5-dev qttranslations5-l10n
  libarchive-dev libssl-dev zlib1g-dev
  fonts-wqy-zenhei fonts-wqy-microhei fonts-dejavu-core
)

cache="${XDG_CACHE_HOME:-$HOME/.cache}/velmora-armhf"
layout=3   # what make_sysroot leaves: a new one makes a new sysroot
key="$( { printf '%s\n' "$layout" "$suite" "${packages[@]}"; cat "${sources[@]}"; } | sha256sum | cut -c1-16)"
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
  # Unpacked, not installed: no package's scripts run, nothing runs under an emulator. The apt
  # that fetches them is mmdebstrap's own, configured for armhf alone: the host's packages, its
  # architectures and its apt state stay as they are. Nothing is run inside the folder, so no
  # chroot is needed (chrootless): a user without root or subordinate ids makes it as root does.
  mmdebstrap --quiet --mode=chrootless --variant=extract --architectures=armhf --include="$(IFS=,; echo "${packages[*]}")" \
    "$suite" "$folder" "${sources[@]}"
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
# A build folder configured on another sysroot (new sources or packages) is configured anew.
configured_sysroot="$(sed -n 's/^CMAKE_SYSROOT:[A-Z]*=//p' build-armhf/CMakeCache.txt 2>/dev/null || true)"
if [ "$configured_sysroot" != "$sysroot" ]; then
  rm -f build-armhf/CMakeCache.txt
  cmake -S . -B build-armhf "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/armhf-toolchain.cmake -DCMAKE_SYSROOT="$sysroot" >&2
fi
[ -n "$configure_only" ] || cmake --build build-armhf --parallel "$jobs" "$@" >&2
echo "$sysroot"
