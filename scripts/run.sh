#!/usr/bin/env bash
# Sets up the machine, builds, makes the default database when it is absent (with a
# first user "admin" whose password is shown once), and starts Celvano.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
bin=build/bin
if [ ! -f "$bin/Celvano.ini" ] || ! grep -qi '^\s*Engine\s*=\s*postgres' "$bin/Celvano.ini"; then
  if [ ! -e "$bin/DataBase/CelvanoPro.db" ]; then
    "$bin/celvano-admin" init --database "$bin/DataBase/CelvanoPro.db" --user admin --generate-password
  fi
fi
exec "$bin/celvano" "$@"
