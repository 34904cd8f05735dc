#!/usr/bin/env bash
# Usage: installed_programs.sh BUILD_DIR VERSION
# Installs BUILD_DIR into a scratch prefix, then, with HOME and the XDG folders in
# scratch space and the working folder elsewhere, checks that the installed programs
# answer --version, that celvano-admin makes the user's default database and prints a
# report from it, and that the desktop entry and icon are where a desktop looks.
set -euo pipefail
build=$(realpath "$1")
version=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

# Only the installed tree, in an environment of its own.
run() {
  (cd "$scratch/work" && env -i PATH=/usr/bin:/bin HOME="$scratch/home" \
    XDG_CONFIG_HOME="$scratch/home/config" XDG_DATA_HOME="$scratch/home/data" \
    XDG_RUNTIME_DIR="$scratch/run" QT_QPA_PLATFORM=offscreen "$@")
}
mkdir -p "$scratch/work" "$scratch/home" "$scratch/run"
chmod 700 "$scratch/run"

for program in celvano celvano-admin; do
  [ -x "$prefix/bin/$program" ] || fail "$program is not installed in bin/"
  out=$(run "$prefix/bin/$program" --version)
  [ "$out" = "$program $version" ] || fail "$program --version said '$out'"
done

# Neither --database nor --config: the user's data folder, as the installed program.
db=$scratch/home/data/Celvano/DataBase/CelvanoPro.db
run "$prefix/bin/celvano-admin" init --user admin --generate-password >"$scratch/init.txt"
[ -s "$db" ] || fail "init did not make $db: $(cat "$scratch/init.txt")"
grep -q "^Password:" "$scratch/init.txt" || fail "init showed no password"
run "$prefix/bin/celvano-admin" init 2>"$scratch/again.txt" && fail "a second init was accepted"
grep -q "already" "$scratch/again.txt" || fail "a second init said: $(cat "$scratch/again.txt")"

run "$prefix/bin/celvano-admin" print rptCompany --pdf "$scratch/company.pdf"
[ "$(head -c 4 "$scratch/company.pdf")" = "%PDF" ] || fail "print rptCompany wrote no PDF"

# A Celvano.ini in the user's config folder names the database (unless the machine has a
# system-wide one, which comes first).
mkdir -p "$scratch/home/config/Celvano"
printf '[Database]\nEngine=sqlite\nFile=%s\n' "$scratch/other.db" >"$scratch/home/config/Celvano/Celvano.ini"
if [ ! -e /etc/celvano/Celvano.ini ]; then
  run "$prefix/bin/celvano-admin" init >/dev/null
  [ -s "$scratch/other.db" ] || fail "the user's Celvano.ini was not read"
fi

desktop=$prefix/share/applications/celvano.desktop
[ -f "$desktop" ] || fail "no desktop entry"
grep -qx "Categories=Office;" "$desktop" || fail "the desktop entry is not in Office"
[ -f "$prefix/share/icons/hicolor/scalable/apps/celvano.svg" ] || fail "no icon"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate refused the entry"
else
  fail "desktop-file-validate is missing (scripts/setup.sh installs desktop-file-utils)"
fi
echo "installed programs work from $prefix"
