#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed program from an unrelated
# folder: it must find its maze and configuration in the installed data folder.
# Usage: install-test.sh BUILD_DIR [gui]
set -euo pipefail
build=$1
with_gui=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

[ -x "$prefix/bin/quillane" ] || fail "no bin/quillane"
for file in Data/world.txt Data/bounds.txt Data/events.txt Data/map.txt Data/wall2.bmp Data/ceiling.bmp Data/floor.bmp \
            data/config.txt; do
  [ -f "$prefix/share/quillane/$file" ] || fail "no share/quillane/$file"
done
if [ "$with_gui" = gui ]; then
  entry=$prefix/share/applications/quillane.desktop
  [ -f "$entry" ] || fail "no desktop entry"
  grep -qx 'Exec=quillane %f' "$entry" || fail "the desktop entry does not start quillane with the chosen file"
  for type in image/bmp image/jpeg image/png; do
    grep -q "^MimeType=.*$type;" "$entry" || fail "the desktop entry does not offer to open $type"
  done
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "the entry's icon '$icon' is not installed"
fi

# Elsewhere, with nothing of the program's beside the current folder.
mkdir "$work/elsewhere"
cd "$work/elsewhere"
"$prefix/bin/quillane" check-maze >"$work/check.txt" 2>&1 || { cat "$work/check.txt"; fail "check-maze failed"; }
grep -q "$prefix/share/quillane" "$work/check.txt" || { cat "$work/check.txt"; fail "check-maze did not read the installed maze"; }
"$prefix/bin/quillane" render -o sheets "$prefix/share/quillane/Data/wall2.bmp" 2>"$work/render.txt" ||
  { cat "$work/render.txt"; fail "render failed"; }
count=$(find sheets -type f | wc -l)
[ "$count" -eq 3 ] || fail "render wrote $count sheets, not 3"
echo "installed program works from $work/elsewhere"
