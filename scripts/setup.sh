#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Celvano needs.
# Safe to run again: packages already present are left as they are.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkgconf python3 git clang-format unzip
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev libqt6sql6-sqlite libqt6sql6-psql libgl-dev
  libxlsxwriter-dev libzint-dev libcups2-dev libsodium-dev
  postgresql-15 postgresql-client-15 sqlite3
  xvfb xauth xdotool imagemagick poppler-utils zbar-tools desktop-file-utils
  cups cups-client printer-driver-cups-pdf
  fonts-dejavu-core fonts-dejavu-extra fonts-sil-awami-nastaliq adwaita-icon-theme
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
echo "setup: installing ${missing[*]}"
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
