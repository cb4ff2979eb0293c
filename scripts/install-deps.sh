#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the emulator need.
# Used by the README's commands and by CI; safe to run again. Each name is a
# real package name as dpkg reports it (not a virtual or transitional one), so
# a second run finds them all and touches neither apt nor the network.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-qpa-plugins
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

# The names dpkg reports installed, asked for in one call.
installed() {
  dpkg-query -W -f='${Package} ${Status}\n' "$@" 2>/dev/null | awk '/ install ok installed$/ { print $1 }'
}
mapfile -t have < <(installed "${packages[@]}")
missing=()
for p in "${packages[@]}"; do
  [[ " ${have[*]} " == *" $p "* ]] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
  # A name apt resolved to another package would send every later run to
  # the network again: say so now.
  mapfile -t have < <(installed "${missing[@]}")
  for p in "${missing[@]}"; do
    [[ " ${have[*]} " == *" $p "* ]] \
      || { echo "install-deps: '$p' is not a package name dpkg knows; fix the list" >&2; exit 1; }
  done
fi
