#!/usr/bin/env bash
# "cmake --install" with DESTDIR puts the programs, the desktop entry, the MIME
# type, the icons, the metadata and the manual pages in place; the desktop entry
# and the metadata pass their validators and the MIME type is recognised.
#   install_tree_test.sh BUILD_DIR
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
share=$root/usr/share
expect=(
  usr/bin/corvane-render
  usr/share/applications/corvane.desktop
  usr/share/mime/packages/corvane-project.xml
  usr/share/metainfo/net.corvane.corvane.metainfo.xml
  usr/share/icons/hicolor/48x48/apps/corvane.png
  usr/share/icons/hicolor/128x128/apps/corvane.png
  usr/share/icons/hicolor/256x256/apps/corvane.png
  usr/share/icons/hicolor/scalable/apps/corvane.svg
  usr/share/man/man1/corvane-render.1
  usr/share/man/man1/corvane.1
  usr/share/man/zh_CN/man1/corvane-render.1
  usr/share/man/zh_CN/man1/corvane.1
  usr/share/locale/en/LC_MESSAGES/corvane.mo
)
# The desktop program is there whenever it was built.
[ -x "$build/src/ui/corvane" ] && expect+=(usr/bin/corvane usr/share/corvane/translations/corvane_en.qm)
for file in "${expect[@]}"; do
    [ -e "$root/$file" ] || { echo "not installed: $file"; exit 1; }
done

"$root/usr/bin/corvane-render" --version | grep -q -F "corvane-render $(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"

desktop-file-validate --no-hints "$share/applications/corvane.desktop"
appstreamcli validate --no-net --explain "$share/metainfo/net.corvane.corvane.metainfo.xml" >/dev/null
for page in "$share"/man/man1/*.1 "$share"/man/zh_CN/man1/*.1; do
    out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>&1 >/dev/null)
    [ -z "$out" ] || { echo "man -l $page: $out"; exit 1; }
done

# A project file is recognised by its name and by its first bytes.
update-mime-database "$share/mime" >/dev/null
grep -q 'application/x-corvane-project' "$share/mime/globs2"
grep -q 'application/x-corvane-project' "$share/mime/magic"
echo "installed tree complete"
