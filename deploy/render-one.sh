#!/bin/sh
# Renders album number $JOB_COMPLETION_INDEX (0-based) of the list file $1
# (default /albums/albums.txt): one project path per line, relative to the list's
# folder. The video is written beside the project, with the extension .mp4.
set -eu
list=${1:-/albums/albums.txt}
index=${JOB_COMPLETION_INDEX:?JOB_COMPLETION_INDEX is not set}
base=$(dirname "$list")
album=$(sed -n "$((index + 1))p" "$list")
[ -n "$album" ] || { echo "no album number $index in $list" >&2; exit 2; }
case $album in /*) ;; *) album=$base/$album ;; esac
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
exec corvane-render render "$album" -o "${album%.dat}.mp4"
