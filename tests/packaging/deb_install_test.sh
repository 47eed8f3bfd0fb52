#!/usr/bin/env bash
# The Debian package: lintian finds no error, its files are listed, and the
# renderer installed from it into a scratch root renders the demo album.
#   deb_install_test.sh DEB_BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
top=$(cd "$(dirname "$0")/../.." && pwd)
deb=$(ls "$build"/corvane_*_amd64.deb | head -n 1)
echo "package: $deb"
dpkg-deb --field "$deb"
echo "files:"
dpkg-deb --contents "$deb" | awk '{print "  " $6}'

lintian_out=$(lintian --tag-display-limit 0 "$deb" || true)
printf '%s\n' "$lintian_out"
if printf '%s\n' "$lintian_out" | grep -q '^E:'; then
    echo "lintian reports errors"; exit 1
fi

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
installed=$root/usr/bin/corvane-render
"$installed" --version
export XDG_CONFIG_HOME=$root/config XDG_DATA_HOME=$root/data XDG_RUNTIME_DIR=$root/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
sh "$top/demo/make_demo.sh" "$installed" "$root/demo"
ffprobe -v error -show_entries format=duration:stream=codec_type,width,height -of compact "$root/demo/demo.mp4"
echo "the installed renderer rendered the demo album"
