#!/usr/bin/env bash
# corvane-render is a stateless job: four renders at once into one folder all
# succeed and leave nothing behind but their videos; GNU parallel renders a
# folder of albums as the README shows.
#   many_albums_test.sh CORVANE_RENDER
set -euo pipefail
render=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
cd "$work"

mkdir -p albums
colours=(red green blue orange)
for i in 1 2 3 4; do
    convert -size 320x240 "xc:${colours[i-1]}" "p$i.jpg"
    convert -size 320x240 gradient:white-"${colours[i-1]}" "q$i.png"
    "$render" new "albums/a$i.dat" "$PWD/p$i.jpg" "$PWD/q$i.png" --size 320x256 --pause 0.2 --animation 2 >/dev/null
done

check_video() {
    local video=$1
    [ -s "$video" ] || { echo "no video $video"; exit 1; }
    local frames
    frames=$(ffprobe -v error -select_streams v:0 -count_frames -show_entries stream=nb_read_frames -of csv=p=0 "$video")
    [ "$frames" -gt 0 ] || { echo "$video has no frames"; exit 1; }
}

mkdir -p out
pids=()
for i in 1 2 3 4; do
    "$render" render "albums/a$i.dat" -o "out/a$i.mp4" >/dev/null &
    pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done
for i in 1 2 3 4; do check_video "out/a$i.mp4"; done
leftovers=$(ls -A out | grep -v -E '^a[1-4]\.mp4$' || true)
[ -z "$leftovers" ] || { echo "left beside the videos: $leftovers"; exit 1; }
temp=$(ls -A "$XDG_RUNTIME_DIR/CorvaneAlbumTemp" 2>/dev/null || true)
[ -z "$temp" ] || { echo "left in the temporary folder: $temp"; exit 1; }
echo "four concurrent renders: four videos, nothing else"

if command -v parallel >/dev/null; then
    rm -f albums/a4.dat
    ls albums/*.dat | parallel --will-cite -j2 "$render" render {} -o {.}.mp4 >/dev/null
    for i in 1 2 3; do check_video "albums/a$i.mp4"; done
    echo "GNU parallel: three albums rendered with -j2"
else
    echo "GNU parallel is not installed: its part was skipped"
fi
