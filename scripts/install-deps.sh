#!/usr/bin/env bash
# Installs the Debian packages Quillane needs. Without arguments: what building and running need
# (./run). With --test: also the test tools, the window managers, Wayland compositor, locale and
# keyboard layout the desktop tests run under (./test).
# Refreshes the package lists once, and only when something is missing.
# One package a line, so that additions merge cleanly.
set -euo pipefail

run_packages=(
  g++
  cmake
  ninja-build
  pkg-config
  qt6-base-dev
  qt6-qpa-plugins
  libqt6svg6
  libqt6opengl6-dev
  libxcb1-dev
  libxcb-shm0-dev
  libxkbcommon-x11-dev
  libgl-dev
  libglu1-mesa-dev
  libegl-dev
  libegl-mesa0
  libgl1-mesa-dri
  libpng-dev
  libgif-dev
  libwebp-dev
  libturbojpeg0-dev
  libjpeg62-turbo-dev
  nettle-dev
  libtomlplusplus-dev
  fontconfig
  fonts-dejavu-core
)

test_packages=(
  libgtest-dev
  libbenchmark-dev
  hyperfine
  bc
  time
  python3
  python3-pil
  xvfb
  xauth
  xdotool
  xclip
  x11-utils
  x11-xkb-utils
  xkb-data
  libx11-dev
  libxtst-dev
  openbox
  weston
  qt6-wayland
  xwayland
  fluxbox
  icewm
  locales
  imagemagick
  clang
  libclang-rt-14-dev
)

# Locales the desktop tests run the program under: a decimal comma, and a Cyrillic keyboard's.
test_locales=(
  de_DE.UTF-8
  ru_RU.UTF-8
)

packages=("${run_packages[@]}")
with_tests=false
if [ "${1:-}" = --test ]; then
  with_tests=true
  packages+=("${test_packages[@]}")
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if $with_tests; then
  for name in "${test_locales[@]}"; do
    # `locale -a` spells the codeset in lower case without the dash.
    spelled=${name%.UTF-8}.utf8
    locale -a 2>/dev/null | grep -qx "$spelled" && continue
    echo "Generating the locale $name"
    $sudo localedef -i "${name%.UTF-8}" -f UTF-8 "$name"
  done
fi
