#!/bin/sh
# Makes the demo album from nothing and renders its video.
#   demo/make_demo.sh CORVANE_RENDER OUT_DIR
# The pictures come from ImageMagick's built-in patterns, the music is a short
# tune synthesised by ffmpeg, and the album (a dozen pictures with animations
# of every family, captions and a logo) is written by "corvane-render new".
# The video is OUT_DIR/demo.mp4.
set -eu

render=$1
out=$(mkdir -p "$2" && cd "$2" && pwd)
assets=$out/demo-album
mkdir -p "$assets"

# The pictures: 4:3 and a few other shapes, so the canvas fitting shows.
picture() {
    name=$1
    shift
    convert "$@" "$assets/$name"
}
picture 01.jpg -size 800x600 -seed 7 plasma:orange-purple
picture 02.jpg -size 800x600 gradient:skyblue-navy -fill gold -draw "circle 400,300 400,420"
picture 03.png -size 600x600 radial-gradient:white-seagreen -fill tomato -draw "rectangle 150,150 450,450"
picture 04.jpg -size 1024x576 -seed 11 plasma:green-yellow
picture 05.jpg -size 800x600 pattern:checkerboard -fill "#c03030" -draw "roundrectangle 200,150 600,450 40,40"
picture 06.jpg -size 480x720 gradient:"#ffdd55"-"#ff5588" -fill white -draw "circle 240,360 240,480"
picture 07.jpg -size 800x600 -seed 3 plasma:steelblue-white
picture 08.png -size 800x600 xc:"#203040" -fill "#f0c040" -draw "polygon 400,80 470,250 650,250 505,360 560,530 400,430 240,530 295,360 150,250 330,250"
picture 09.jpg -size 800x600 radial-gradient:"#fff6d5"-"#b05020"
picture 10.jpg -size 800x600 -seed 21 plasma:firebrick-khaki
picture 11.jpg -size 800x600 pattern:hexagons -fill "#3070c0" -draw "circle 400,300 400,450"
picture 12.jpg -size 800x600 gradient:"#102040"-"#ff8040" -fill white -draw "circle 600,150 600,200"

# The logo: a small badge with a transparent surround.
convert -size 72x72 xc:none -fill "#ffffffcc" -stroke "#204080" -strokewidth 4 \
    -draw "circle 36,36 36,6" -fill "#204080" -stroke none -draw "polygon 26,20 56,36 26,52" "$assets/logo.png"

# The music: a tune of eight notes a bar, 26 seconds (a little longer than the video), stereo MP3.
ffmpeg -v error -y -f lavfi -i "aevalsrc=0.2*sin(2*PI*t*440*pow(2\,floor(mod(t*4\,8))/12))*exp(-3*mod(t\,0.25))|0.2*sin(2*PI*t*220*pow(2\,floor(mod(t*2\,4))/7))*exp(-2*mod(t\,0.5)):s=44100:d=26" \
    -c:a libmp3lame -b:a 128k "$assets/tune.mp3"

# The album: one animation of every family (codes in the order of the pictures),
# captions on every third picture, the logo at the top right.
album=$assets/demo.dat
rm -f "$album"
"$render" new "$album" --size 640x480 --pause 1.5 --music "$assets/tune.mp3" \
    --caption-text "Corvane 演示相册" --caption-text "" --caption-text "" --caption-text "春天的花园" \
    --caption-text "" --caption-text "" --caption-text "海边的下午" --caption-text "" --caption-text "" \
    --caption-text "晚霞" \
    "$assets"/01.jpg "$assets"/02.jpg "$assets"/03.png "$assets"/04.jpg "$assets"/05.jpg "$assets"/06.jpg \
    "$assets"/07.jpg "$assets"/08.png "$assets"/09.jpg "$assets"/10.jpg "$assets"/11.jpg "$assets"/12.jpg >/dev/null

# Edge wipe, shaped reveal, clock sweep, patterned wipe, grow/shrink, zoom/rotate/flip/fade, slide/door.
codes="99 2 25 32 41 5 31 45 27 95 55 57"
# The logo path goes through the environment: awk would read escapes in a -v value.
LOGO_JSON=$(printf '%s' "$assets/logo.png" | sed 's/\\/\\\\/g; s/"/\\"/g')
export LOGO_JSON
awk -v codes="$codes" '
    BEGIN { count = split(codes, code, " "); n = 0; logo = ENVIRON["LOGO_JSON"] }
    /^\t"logo":\t/ { sub(/\t[0-9]+,$/, "\t1,") }
    /^\t"logo_path":\t/ { $0 = "\t\"logo_path\":\t\"" logo "\"," }
    /"animationIndex":\t/ { n++; if (n <= count) sub(/\t-?[0-9]+/, "\t" code[n]) }
    { print }
' "$album" >"$album.new"
mv "$album.new" "$album"

"$render" render "$album" -o "$out/demo.mp4" >/dev/null
printf 'demo video: %s\n' "$out/demo.mp4"
