#!/bin/sh
# Takes screenshots of the desktop program under a virtual X server: the main
# window empty, and with a project of twelve pictures and two music files
# opened from the command line. The toolbar's menus, the dialogs and the
# boxes are shot by the ui_tests' Screenshots tests instead.
# Usage: scripts/desktop-screenshots.sh BUILD_DIR OUT_DIR
set -eu
build=${1:-build}
out=${2:-docs/screenshots}
program="$(cd "$build" && pwd)/src/ui/corvane"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A private home for each shot, so the user's own preferences stay untouched
# and nothing one shot leaves behind (preferences, a recovery file) shows in the next.
private_home() {
    export HOME="$work/home-$1" XDG_CONFIG_HOME="$work/home-$1/config" XDG_DATA_HOME="$work/home-$1/data" \
        XDG_RUNTIME_DIR="$work/home-$1/run"
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
}

colours="#d94f3d #e8913a #f2c84b #8cc152 #37bc9b #3bafda #4a89dc #967adc #d770ad #aab2bd #656d78 #2e8b57"
entries=""
i=0
for colour in $colours; do
    i=$((i + 1))
    picture="$work/photo_$i.jpg"
    convert -size 640x480 "gradient:$colour-white" -fill white -draw "circle 320,240 320,$((120 + i * 8))" \
        "$picture"
    text=""
    if [ $((i % 3)) -eq 1 ]; then text="第 $i 张"; fi
    [ -n "$entries" ] && entries="$entries,"
    entries="$entries{\"path\":\"$picture\",\"animationIndex\":$(( (i * 7) % 93 )),\"animationName\":\"\",\
\"fileName\":\"photo_$i.jpg\",\"watermark_location\":4,\"watermark_text\":\"$text\"}"
done
music=""
for name in 春天的早晨 夏日午后; do
    ffmpeg -nostdin -loglevel error -y -f lavfi -i "sine=frequency=440:sample_rate=44100" -t 95 "$work/$name.mp3"
    [ -n "$music" ] && music="$music,"
    music="$music\"$work/$name.mp3\""
done
cat > "$work/album.dat" <<JSON
{"text_watermark":1,"text_watermark_font":0,"text_watermark_font_size":8,"text_watermark_color":0,
 "logo":0,"logo_path":"","logo_location":2,"bgsound":1,"bgsound_auto_set_pause_time":0,
 "bgsound_auto_set_image_loop_play":0,"video_size":"1280x720","pause_time":21,"bgsound_items":[$music],
 "imgs":[$entries]}
JSON

# shoot NAME CLICKS [PROJECT]: CLICKS is "" or "x,y,button ..." in window
# coordinates, button 0 only moving the pointer there. With clicks the shot
# is the window's part of the screen, or the whole screen when SHOT_AREA=screen.
shoot() {
    name=$1
    clicks=$2
    shift 2
    private_home "$name"
    xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
        "$0" "$@" & pid=$!
        sleep 5
        window=$(xdotool search --onlyvisible --name "Corvane" | tail -n 1)
        for click in '"$clicks"'; do
            xdotool mousemove --window "$window" $(echo "$click" | tr , " " | cut -d" " -f1,2)
            button=$(echo "$click" | cut -d, -f3)
            [ "$button" = 0 ] || xdotool click "$button"
            sleep 1
        done
        if [ "'"${SHOT_AREA:-window}"'" = screen ]; then
            import -window root "'"$out/$name"'"
        elif [ -n "'"$clicks"'" ]; then
            eval $(xdotool getwindowgeometry --shell "$window")
            import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "'"$out/$name"'"
        else
            import -window "$window" "'"$out/$name"'"
        fi
        kill $pid
        wait $pid || true' "$program" "$@"
}
shoot main-window-empty.png ""
shoot main-window-pictures.png "" "$work/album.dat"
# A click on the second picture, then a right click on it: the strip's context menu.
shoot main-window-context-menu.png "230,150,1 230,150,3" "$work/album.dat"
# The in-place animation chooser of the second picture, dropped: its rows follow the screen's height.
SHOT_AREA=screen shoot animation-chooser.png "230,150,1 230,214,1" "$work/album.dat"
# The caption colour schemes, dropped: the longest of them must fit.
shoot caption-colours.png "740,300,1" "$work/album.dat"
# The toolbar once the project menu has been opened and closed again.
shoot toolbar-after-menu.png "30,30,1 600,596,1" "$work/album.dat"
# White captions without a box: the sample on grey, readable on the light face.
sed 's/"text_watermark_color":0/"text_watermark_color":8/' "$work/album.dat" > "$work/album-white.dat"
shoot main-window-white-captions.png "" "$work/album-white.dat"
echo "screenshots in $out"
