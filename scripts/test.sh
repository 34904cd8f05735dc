#!/usr/bin/env bash
# Sets up the machine, builds, and runs every test: on SQLite, and the logic tests
# again on a throwaway PostgreSQL server. Extra arguments go to ctest (-R, -L ...).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
source scripts/throwaway-postgres.sh
start_throwaway_postgres
export QT_QPA_PLATFORM=offscreen
cd build
ctest --output-on-failure -j 2 "$@"
