#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the emulator need.
# Used by the README's commands and by CI; safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools libqt6svg6-dev qt6-qpa-plugins
  libopencv-dev
  libssl-dev
  python3 python3-mpmath python3-fontforge fontforge fonts-dejavu-core fonts-dejavu-extra
  xvfb xauth x11-utils imagemagick openbox wmctrl
  xdotool xclip unrtf poppler-utils
  x11-xserver-utils xserver-xorg-core xserver-xorg-video-dummy libxcb1-dev
  libx11-dev libxdamage-dev libxtst-dev libfontconfig-dev
  zbar-tools zlib1g-dev
  clang-format
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
