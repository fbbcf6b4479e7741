#!/usr/bin/env bash
# Installs every Debian package the build, the programs and the tests need, in one apt-get call.
# Quick when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config lld
  clang libclang-rt-dev
  qtbase5-dev qtbase5-dev-tools libqt5opengl5-dev libqt5svg5-dev
  qtmultimedia5-dev libqt5multimedia5-plugins gstreamer1.0-plugins-good
  qttools5-dev-tools qttools5-dev qttranslations5-l10n
  libqcustomplot-dev
  librtmidi-dev libjack-jackd2-dev jackd2
  libxlsxwriter-dev libminizip-dev zlib1g-dev
  libarchive-dev libssl-dev openssl libcurl4-openssl-dev
  libbenchmark-dev
  xvfb xauth
  python3 python3-pyftpdlib python3-openpyxl python3-pil
  unicode-data fonts-wqy-zenhei fonts-wqy-microhei xdotool
  g++-arm-linux-gnueabihf mmdebstrap qemu-user util-linux bubblewrap
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
# jackd2 asks whether to enable realtime scheduling; answer once, without a prompt.
echo "jackd2 jackd/tweak_rt_limits boolean false" | $SUDO debconf-set-selections
if [ -z "$(ls -A /var/lib/apt/lists 2>/dev/null | grep -v -e lock -e partial -e auxfiles)" ]; then
  $SUDO apt-get update
fi
# One call: librtmidi-dev and jackd2 must be resolved together, or apt removes librtmidi-dev.
$SUDO apt-get install -y --no-install-recommends "${packages[@]}" || {
  $SUDO apt-get update && $SUDO apt-get install -y --no-install-recommends "${packages[@]}"
}
