#!/usr/bin/env bash
# Installs the build into a temporary prefix and plays from there, away from the source tree:
# the installed program must find the installed assets (a level removed from the installed
# copy only is reported missing), and the desktop entry and icon must be in place.
set -euo pipefail
build=${1:?usage: install_test.sh BUILD_DIR}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/zentrovo share/zentrovo/Main.json share/applications/zentrovo.desktop \
  share/icons/hicolor/scalable/apps/zentrovo.svg; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
rm "$prefix/share/zentrovo/Levels/Level_2.json"
cd "$prefix"
out=$(env -u ZENTROVO_ASSETS "$prefix/bin/zentrovo" autoplay --levels 1-2 || true)
echo "$out"
grep -q '^Level 2: MISSING$' <<<"$out" || { echo "the installed assets were not used"; exit 1; }
grep -q '^1 levels checked, 1 passed, 0 failed, 0 known failing, 1 missing$' <<<"$out"
