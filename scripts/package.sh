#!/usr/bin/env bash
# Makes the Debian package of the built programs (build/celvano_<version>_amd64.deb),
# shows its control information, installs it with dpkg on this machine and asks the
# installed celvano-admin for its version. Run scripts/build.sh first.
set -euo pipefail
cd "$(dirname "$0")/.."
(cd build && cpack -G DEB)
deb=$(ls -t build/celvano_*_amd64.deb | head -1)
dpkg-deb -I "$deb"
dpkg-deb -c "$deb"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
# dpkg -i refuses a package whose dependencies are missing; apt then brings them.
$SUDO dpkg -i "$deb" || $SUDO apt-get install -f -y -qq --no-install-recommends
/usr/bin/celvano-admin --version
