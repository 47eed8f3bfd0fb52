#!/usr/bin/env bash
# Installs every Debian package Corvane needs to build, test, render and fuzz.
# Idempotent: packages already present are not reinstalled, and the package
# lists are refreshed only when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake make pkg-config git
  ccache
  libmagickwand-6.q16-dev imagemagick zlib1g-dev
  libcairo2-dev libpixman-1-dev libturbojpeg0-dev libpng-dev
  libcjson-dev
  libgif-dev
  ffmpeg
  fontconfig libfontconfig-dev
  fonts-wqy-zenhei fonts-wqy-microhei fonts-arphic-ukai fonts-arphic-uming
  libsdl2-mixer-dev
  qt6-base-dev libgl-dev
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n gettext
  xvfb xauth xdotool x11-apps chromium
  xdg-utils time
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  desktop-file-utils appstream shared-mime-info lintian dpkg-dev fakeroot file man-db parallel yamllint
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
