#!/usr/bin/env bash
# The whole video job against two references, in one run:
#   floor  ffmpeg alone, encoding the job's own frames, dumped beforehand as
#          the raw pictures the job hands over, with the job's encoder options;
#   xfade  a plain ffmpeg slideshow of the same pictures, cross-faded with
#          xfade, each picture on screen as long as in the album.
# Then the job's peak memory for the album and for a longer one, and how the
# preview's producer keeps up with playback.
#
#   bench/job_bench.sh [--r10 | --quick] [--pictures N] [--size WxH] [--pause SECONDS]
#                      [--render PATH] [--animations "CODE..."] [--motion] [--floor-only] [--no-memory] [--keep DIR]
#
# The album: N generated pictures, a pause of 1 s (or --pause, in tenths), random animations (or the
# codes given, in turn, the first picture keeping none), no music, no captions,
# no logo, the default preferences. --r10 is the reference album instead: ten
# 4000 x 3000 photos at 1920 x 1080, one animation of every family, captions,
# a logo and 30 s of music, and a long album of 200 pictures. --motion makes
# the album pan and zoom through every hold; --floor-only runs the job and the
# floor alone (no xfade, long album or preview). Figures are
# ratios from one run; wall times on a shared machine move with its load, CPU
# times less so.
set -euo pipefail

PAUSE_SECONDS=1.0
PAUSE_FRAMES=25     # 1.0 s at 25 frames per second
FRAME_RATE=25
SAMPLE_PERIOD=0.1   # seconds between two looks at the job's processes
MEMORY_FACTOR=4     # the long album holds this many times the pictures
R10_PICTURES=10
R10_PHOTO=4000x3000
R10_LONG=200        # pictures of the reference's long album
# One animation of every family (edge wipe, shaped reveal, clock sweep, raster
# steps, growing, zoom/rotation/fade/flip, doors) after a first picture without.
R10_ANIMATIONS="21 25 32 41 5 45 95 31 60"
MUSIC_SECONDS=30
# The preview's waits on a 2-core machine, in seconds.
PREVIEW_START_WAIT=4
PREVIEW_REFILL_WAIT=7

# xfade transitions taken in turn, so the slideshow moves as much as the album.
XFADE_TRANSITIONS=(wipeleft circleopen slideup fade diagtl radial smoothright
                   vertopen dissolve wipetr horzclose zoomin)

usage() {
    awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"
    exit "${1:-0}"
}

die() {
    echo "job_bench: $*" >&2
    exit 1
}

# ---------------------------------------------------------------- options

quick=0
r10=0
pictures=
size=
memory=1
keep=
fixed_animations=
motion=0
floor_only=0
render=${CORVANE_RENDER:-}
while [ $# -gt 0 ]; do
    case $1 in
        --quick) quick=1 ;;
        --r10) r10=1 ;;
        --pictures) pictures=${2:?--pictures needs a number}; shift ;;
        --size) size=${2:?--size needs WxH}; shift ;;
        --pause) PAUSE_SECONDS=${2:?--pause needs seconds}; shift ;;
        --render) render=${2:?--render needs a path}; shift ;;
        --animations) fixed_animations=${2:?--animations needs codes}; shift ;;
        --no-memory) memory=0 ;;
        --motion) motion=1 ;;
        --floor-only) floor_only=1; memory=0 ;;
        --keep) keep=${2:?--keep needs a folder}; shift ;;
        -h|--help) usage 0 ;;
        *) echo "job_bench: unknown option $1" >&2; usage 2 ;;
    esac
    shift
done

if [ $r10 -eq 1 ]; then
    MEMORY_FACTOR=$((R10_LONG / R10_PICTURES))
    pictures=${pictures:-$R10_PICTURES}
    size=${size:-1920x1080}
    fixed_animations=${fixed_animations:-$R10_ANIMATIONS}
elif [ $quick -eq 1 ]; then
    pictures=${pictures:-4}
    size=${size:-640x360}
else
    pictures=${pictures:-6}
    size=${size:-1920x1080}
fi
[[ $PAUSE_SECONDS =~ ^[0-9]+(\.[0-9])?$ ]] || die "--pause takes seconds with at most one decimal, as the album does"
PAUSE_FRAMES=$(awk -v s="$PAUSE_SECONDS" -v r=$FRAME_RATE 'BEGIN { printf "%d", s * r + 0.5 }')
if ! [[ $pictures =~ ^[0-9]+$ ]] || [ "$pictures" -lt 2 ] || [ "$pictures" -gt 250 ]; then
    die "--pictures must be a whole number from 2 to 250 (the long album holds $MEMORY_FACTOR times as many)"
fi
[[ $size =~ ^([0-9]+)x([0-9]+)$ ]] || die "--size must be WIDTHxHEIGHT"
width=${BASH_REMATCH[1]}
height=${BASH_REMATCH[2]}

here=$(cd "$(dirname "$0")" && pwd)
if [ -z "$render" ]; then
    for candidate in "$here/../build-bench/src/cli/corvane-render" "$here/../build/src/cli/corvane-render"; do
        if [ -x "$candidate" ]; then render=$candidate; break; fi
    done
fi
if [ -z "$render" ] || [ ! -x "$render" ]; then die "corvane-render not found; build it and pass --render PATH"; fi
if [ -n "$fixed_animations" ] && ! [[ $fixed_animations =~ ^[0-9\ ]*[0-9][0-9\ ]*$ ]]; then
    die "--animations takes animation codes separated by spaces"
fi
render=$(cd "$(dirname "$render")" && pwd)/$(basename "$render")
for tool in convert ffmpeg ffprobe /usr/bin/time; do
    command -v "$tool" >/dev/null || die "$tool is needed (scripts/install-deps.sh installs it)"
done

# ------------------------------------------------------------ work folder

if [ -n "$keep" ]; then
    mkdir -p "$keep"
    work=$(cd "$keep" && pwd)
else
    work=$(mktemp -d "${TMPDIR:-/tmp}/job_bench.XXXXXX")
fi
background_pids=()
# shellcheck disable=SC2317  # run by the EXIT trap
cleanup() {
    local pid program
    for pid in "${background_pids[@]}"; do
        for program in $(children_of "$pid"); do kill "$program" 2>/dev/null || true; done
        kill "$pid" 2>/dev/null || true
    done
    if [ -z "$keep" ]; then rm -rf "$work"; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The program runs with preferences, data and temporary folders of its own,
# so the user's preferences do not change the album.
mkdir -p "$work/config" "$work/data" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime

# ---------------------------------------------------------------- helpers

# Float arithmetic: calc EXPRESSION [FORMAT]
calc() {
    awk "BEGIN { printf \"${2:-%.3f}\", $1 }"
}

now() {
    date +%s.%N
}

# /proc/PID/status VmHWM in KiB into the variable named $2 when larger; no fork.
# Succeeds only when it raised the variable.
raise_to_hwm() {
    local pid=$1 key value
    [ -r "/proc/$pid/status" ] || return 1
    while read -r key value _; do
        if [ "$key" = "VmHWM:" ]; then
            [ "$value" -gt "${!2}" ] || return 1
            printf -v "$2" '%s' "$value"
            return 0
        fi
    done <"/proc/$pid/status" 2>/dev/null
    return 1
}

# Clock ticks of user and system time a process has used so far; no fork.
cpu_ticks() {
    local fields
    read -r -a fields <"/proc/$1/stat" 2>/dev/null || { echo 0; return; }
    echo $((fields[13] + fields[14]))
}

# The children of every thread of a process.
children_of() {
    local list task
    for task in /proc/"$1"/task/*; do
        [ -e "$task/children" ] || continue
        list=
        read -r list <"$task/children" 2>/dev/null || true  # the list ends without a newline
        if [ -n "$list" ]; then echo "$list"; fi
    done
}

# The figures of each measured run, by the run's name: wall time (s), CPU time
# (user + system s, waited-for children included) and the largest single
# process's peak RSS (KiB) from /usr/bin/time; sampled from /proc while it runs,
# the peak RSS of the command itself and of its children, the children's CPU
# time (s), and the number of lines the command had printed when its own peak
# last rose (for a render, the picture it was making).
declare -A wall cpu rss own_rss own_rise child_rss child_cpu

# measure NAME COMMAND...: runs the command and records its figures under NAME.
measure() {
    local name=$1 start end timer program own=0 child=0 pid ticks rise=0
    local -A child_ticks=()
    shift
    start=$(now)
    /usr/bin/time -f '%e %U %S %M' -o "$work/$name.time" "$@" >"$work/$name.log" 2>&1 &
    timer=$!
    background_pids+=("$timer")
    while kill -0 "$timer" 2>/dev/null; do
        for program in $(children_of "$timer"); do
            if raise_to_hwm "$program" own; then rise=$(wc -l <"$work/$name.log"); fi
            for pid in $(children_of "$program"); do
                raise_to_hwm "$pid" child || true
                ticks=$(cpu_ticks "$pid")
                if [ "$ticks" -gt 0 ]; then child_ticks[$pid]=$ticks; fi
            done
        done
        sleep "$SAMPLE_PERIOD"
    done
    if ! wait "$timer"; then
        tail -n 20 "$work/$name.log" >&2
        die "$name failed"
    fi
    end=$(now)
    unset 'background_pids[-1]'
    local user system maxrss t
    ticks=0
    read -r _ user system maxrss <"$work/$name.time"
    for t in "${child_ticks[@]}"; do ticks=$((ticks + t)); done
    wall[$name]=$(calc "$end - $start")
    cpu[$name]=$(calc "$user + $system")
    rss[$name]=$maxrss
    own_rss[$name]=$own
    own_rise[$name]=$rise
    child_rss[$name]=$child
    child_cpu[$name]=$(calc "$ticks / $(getconf CLK_TCK)")
}

# Frames in a video's stream header.
frames_in() {
    ffprobe -v error -select_streams v:0 -show_entries stream=nb_frames -of csv=p=0 "$1"
}

mib() {
    calc "$1 / 1024" %.0f
}

# ---------------------------------------------------------------- pictures

# Picture i (from 0): photo-like plasma and smoother drawn scenes in turn; every
# third one 4:3 and every fifth one upright, so the canvas fitting works too.
make_picture() {
    local i=$1 out=$2 w=$width h=$height
    if [ $((i % 5)) -eq 4 ]; then
        w=$((height * 3 / 4))
    elif [ $((i % 3)) -eq 2 ]; then
        w=$((height * 4 / 3))
    fi
    local cx=$((w / 2)) cy=$((h / 2)) r=$((h / 4))
    case $((i % 4)) in
        0) convert -size "${w}x${h}" -seed "$((i + 1))" plasma:orange-purple -quality 92 "$out" ;;
        1) convert -size "${w}x${h}" gradient:skyblue-navy -fill gold \
               -draw "circle $cx,$cy $cx,$((cy + r))" -quality 92 "$out" ;;
        2) convert -size "${w}x${h}" -seed "$((i + 1))" plasma:green-yellow -blur 0x2 -quality 92 "$out" ;;
        3) convert -size "${w}x${h}" radial-gradient:white-seagreen -fill tomato \
               -draw "rectangle $((cx - r)),$((cy - r)) $((cx + r)),$((cy + r))" -quality 92 "$out" ;;
    esac
}

# Reference photo i: a plasma scene of its own seed, enlarged to the photo
# size and given a fine grain, so that it decodes and scales like a photo.
make_photo() {
    local i=$1 out=$2
    convert -size 800x600 -seed "$((i + 1))" plasma:"$([ $((i % 2)) -eq 0 ] && echo orange-navy || echo green-tan)" \
        -resize "$R10_PHOTO!" -seed "$((i + 1))" -attenuate 0.4 +noise Gaussian -quality 92 "$out"
}

echo "job_bench: $pictures pictures at ${width}x${height}, pause $PAUSE_SECONDS s, work folder $work"
picture_files=()
for ((i = 0; i < pictures; i++)); do
    file=$work/picture_$(printf %03d "$i").jpg
    if [ $r10 -eq 1 ]; then make_photo "$i" "$file"; else make_picture "$i" "$file"; fi
    picture_files+=("$file")
done

# The reference's music and logo.
extras=()
floor_music=()
floor_logo=()
if [ $r10 -eq 1 ]; then
    music=$work/music.mp3
    ffmpeg -nostdin -v error -y -f lavfi -i "sine=frequency=440:duration=$MUSIC_SECONDS:sample_rate=44100" \
        -ac 2 -b:a 128k "$music"
    logo=$work/logo.png
    # Shapes only: the machine may have no font the image library knows by name.
    convert -size 160x60 xc:none -fill '#ffffffc0' -draw 'roundrectangle 0,0 159,59 12,12' -fill navy \
        -draw 'circle 30,30 30,12' -draw 'rectangle 60,18 145,42' "$logo"
    captions=()
    for ((i = 0; i < pictures; i++)); do captions+=(--caption-text "第 $((i + 1)) 张照片"); done
    extras=(--music "$music" "${captions[@]}" --caption-color 1)
    floor_music=(-f mp3 -protocol_whitelist concat,file -i "concat:$music" -ac 2 -ar 44100 -ab 128k)
    floor_logo=(-vf "movie='$logo' [watermark]; [in][watermark] overlay=main_w-overlay_w-0:0 [out]")
fi

# ------------------------------------------------------------------ album

# new_album FILE PICTURE...: a project with random animations.
new_album() {
    local album=$1
    shift
    local moving=()
    if [ $motion -eq 1 ]; then moving=(--motion); fi
    "$render" new "$album" --force --size "${width}x${height}" --pause "$PAUSE_SECONDS" "${moving[@]}" \
        "${extras[@]}" "$@" >/dev/null
    if [ $r10 -eq 1 ]; then set_logo "$album"; fi
}

# count_album FILE: its frame count and duration text into album_frames and album_duration.
count_album() {
    local key value
    album_frames=
    album_duration=
    while read -r key value; do
        case $key in
            frames:) album_frames=$value ;;
            length:) album_duration=$value ;;
        esac
    done < <("$render" count "$1")
    if [ -z "$album_frames" ] || [ -z "$album_duration" ]; then die "corvane-render count gave no frame count"; fi
}

# set_animations FILE "CODE...": gives the pictures these codes in turn. The
# project file is GBK, so the bytes pass through untouched.
set_animations() {
    LC_ALL=C awk -v codes="$2" '
        BEGIN { count = split(codes, code, " "); n = 0 }
        /^\t*"animationIndex":\t/ { sub(/:\t-?[0-9]+/, ":\t" code[n % count + 1]); n++ }
        { print }
    ' "$1" >"$1.new"
    mv "$1.new" "$1"
}

# set_logo FILE: the reference's logo, top right.
set_logo() {
    LC_ALL=C awk -v path="$logo" '
        /^\t*"logo":\t/ { sub(/:\t-?[0-9]+/, ":\t1") }
        /^\t*"logo_path":\t/ { sub(/:\t".*"/, ":\t\"" path "\"") }
        /^\t*"logo_location":\t/ { sub(/:\t-?[0-9]+/, ":\t2") }
        { print }
    ' "$1" >"$1.new"
    mv "$1.new" "$1"
}

album=$work/album.dat
new_album "$album" "${picture_files[@]}"
if [ -n "$fixed_animations" ]; then
    read -r -a codes <<<"$fixed_animations"
    given=99
    for ((i = 1; i < pictures; i++)); do given+=" ${codes[(i - 1) % ${#codes[@]}]}"; done
    set_animations "$album" "$given"
fi
count_album "$album"
frames=$album_frames
duration=$album_duration
# Frames read back from each video, and the frames each should hold.
declare -A video_frames
declare -A expected_frames=([job]=$frames [floor]=$frames [xfade]=$frames)
animations=$("$render" show "$album" | awk '$1 == "animation:" { printf "%s%s", sep, $2; sep = " " }')
echo "job_bench: album of $frames frames ($duration), animations $animations"

# ------------------------------------------------------------- the job

measure job "$render" render "$album" -o "$work/job.mp4"
video_frames[job]=$(frames_in "$work/job.mp4")

# ---------------------------------------------------------------- floor

# The music longer than the video fades out over the video's last 2 s (a
# quarter of a shorter video), as the job's preferences have it by default.
if [ ${#floor_music[@]} -gt 0 ]; then
    seconds=$(awk -F: -v t="$duration" 'BEGIN { split(t, p, ":"); printf "%.3f", p[1] * 3600 + p[2] * 60 + p[3] }')
    if awk "BEGIN { exit !($MUSIC_SECONDS > $seconds) }"; then
        fade=$(awk "BEGIN { f = $seconds / 4; printf \"%.3f\", f < 2 ? f : 2 }")
        floor_music+=(-af "afade=t=out:st=$(calc "$seconds - $fade"):d=$fade")
    fi
fi

# The job's own frames, dumped beforehand as the raw pictures it hands to the
# encoder, read by ffmpeg alone with the job's encoder options.
"$render" frames "$album" --raw "$work/frames.yuv" >/dev/null
measure floor ffmpeg -nostdin -y -f rawvideo -pix_fmt yuv420p -s "${width}x${height}" -r "$FRAME_RATE" \
    -i "$work/frames.yuv" "${floor_music[@]}" -s "${width}x${height}" -t "$duration" "${floor_logo[@]}" \
    -pix_fmt yuv420p -v error -f mp4 "$work/floor.mp4"
rm -f "$work/frames.yuv"
video_frames[floor]=$(frames_in "$work/floor.mp4")

# ---------------------------------------------------------------- xfade

if [ $floor_only -eq 0 ]; then
    # Each picture alone for the pause, then a cross-fade into the next as long as
    # the album's average transition, so both videos have the same frame count.
    transition=$(calc "($frames - $pictures * $PAUSE_FRAMES) / ($pictures - 1) / $FRAME_RATE" %.4f)
    awk "BEGIN { exit !($transition > 0) }" || transition=0.04
    clip=$(calc "$PAUSE_SECONDS + 2 * $transition + 0.1" %.4f)
    xfade_args=(-nostdin -y)
    graph=
    for ((i = 0; i < pictures; i++)); do
        xfade_args+=(-framerate "$FRAME_RATE" -loop 1 -t "$clip" -i "${picture_files[i]}")
        graph+="[$i:v]scale=${width}:${height}:force_original_aspect_ratio=decrease,"
        graph+="pad=${width}:${height}:(ow-iw)/2:(oh-ih)/2:white,setsar=1,format=yuv420p[v$i];"
    done
    last=v0
    for ((i = 1; i < pictures; i++)); do
        offset=$(calc "$i * $PAUSE_SECONDS + ($i - 1) * $transition" %.4f)
        effect=${XFADE_TRANSITIONS[(i - 1) % ${#XFADE_TRANSITIONS[@]}]}
        graph+="[$last][v$i]xfade=transition=$effect:duration=$transition:offset=${offset}[x$i];"
        last=x$i
    done
    graph=${graph%;}
    xfade_args+=(-filter_complex "$graph" -map "[$last]" -r "$FRAME_RATE" -frames:v "$frames"
                 -pix_fmt yuv420p -v error "$work/xfade.mp4")
    measure xfade ffmpeg "${xfade_args[@]}"
    video_frames[xfade]=$(frames_in "$work/xfade.mp4")
else
    unset 'expected_frames[xfade]'
fi

# ---------------------------------------------------------------- memory

if [ $memory -eq 1 ]; then
    # The album four times over, animations included: the same work per picture,
    # so any growth of the peak comes from the length alone.
    long_files=()
    for ((k = 0; k < MEMORY_FACTOR; k++)); do long_files+=("${picture_files[@]}"); done
    new_album "$work/long.dat" "${long_files[@]}"
    set_animations "$work/long.dat" "$animations"
    count_album "$work/long.dat"
    if [ "$album_frames" -ne $((frames * MEMORY_FACTOR)) ]; then
        die "the long album counts $album_frames frames, not $MEMORY_FACTOR times $frames"
    fi
    expected_frames[long]=$album_frames
    measure long "$render" render "$work/long.dat" -o "$work/long.mp4"
    video_frames[long]=$(frames_in "$work/long.mp4")
fi

# ---------------------------------------------------------------- preview

if [ $floor_only -eq 0 ]; then
    # The preview's producer is the same frame stream with JPEG frames. When each
    # frame is ready is sampled from `frames` writing them; the player shows frame
    # k at the start wait plus k/25 s, and waits the refill time whenever the next
    # frame is not ready yet.
    mkdir -p "$work/preview"
    : >"$work/preview.timeline"
    preview_start=$(now)
    "$render" frames "$album" --out "$work/preview" >/dev/null &
    preview_pid=$!
    background_pids+=("$preview_pid")
    while kill -0 "$preview_pid" 2>/dev/null; do
        made=$(find "$work/preview" -name 'frame_*.jpg' | wc -l)
        echo "$(calc "$(now) - $preview_start") $made" >>"$work/preview.timeline"
        sleep "$SAMPLE_PERIOD"
    done
    wait "$preview_pid" || die "the preview's frames could not be made"
    unset 'background_pids[-1]'
    echo "$(calc "$(now) - $preview_start") $frames" >>"$work/preview.timeline"
    rm -rf "$work/preview"
    read -r preview_on_time preview_waits preview_fps < <(awk -v frames="$frames" -v start="$PREVIEW_START_WAIT" \
        -v refill="$PREVIEW_REFILL_WAIT" -v period="$(calc "1 / $FRAME_RATE" %.4f)" '
        { t[NR] = $1; n[NR] = $2 }
        END {
            i = 1; clock = start; on_time = 0; waits = 0
            for (k = 1; k <= frames; k++) {
                while (1) {
                    while (i <= NR && n[i] < k) i++
                    ready = i <= NR ? t[i] : t[NR]
                    if (ready <= clock) break
                    clock += refill; waits++
                }
                on_time++; clock += period
            }
            printf "%d %d %.1f\n", on_time, waits, frames / t[NR]
        }' "$work/preview.timeline")
fi

# ---------------------------------------------------------------- report

row() {  # row LABEL NAME
    local frames=${video_frames[$2]}
    printf '%-26s %7s %9.1f %7.1f %8.1f %9s\n' "$1" "$frames" "${wall[$2]}" "$(calc "$frames / ${wall[$2]}" %.2f)" \
        "${cpu[$2]}" "$(mib "${rss[$2]}")"
}

ratio() {  # ratio NAME OTHER
    printf '%s/%-5s  wall %.2f  cpu %.2f\n' "$1" "$2" "$(calc "${wall[$1]} / ${wall[$2]}")" \
        "$(calc "${cpu[$1]} / ${cpu[$2]}")"
}

echo
echo "Corvane job benchmark, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "album: $pictures pictures ${width}x${height}, pause $PAUSE_SECONDS s, $frames frames ($duration)"
if [ $motion -eq 1 ]; then echo "every picture pans and zooms through its hold"; fi
if [ $floor_only -eq 0 ]; then echo "xfade: $transition s transitions, each picture alone for $PAUSE_SECONDS s"; fi
echo
printf '%-26s %7s %9s %7s %8s %9s\n' "" frames "wall s" fps "cpu s" "peak MiB"
row "corvane-render render" job
row "floor: ffmpeg alone" floor
if [ $floor_only -eq 0 ]; then row "xfade slideshow" xfade; fi
echo
ratio job floor
if [ $floor_only -eq 0 ]; then
    ratio job xfade
    printf 'preview at %s: producer %.1f frames/s against %d; after the %d s start wait %d frames shown on time, %d refill waits\n' \
        "${width}x${height}" "$preview_fps" "$FRAME_RATE" "$PREVIEW_START_WAIT" "$preview_on_time" "$preview_waits"
fi
printf 'job split (sampled every %s s): corvane-render %.1f cpu s, %s MiB; encoder %.1f cpu s, %s MiB\n' \
    "$SAMPLE_PERIOD" "$(calc "${cpu[job]} - ${child_cpu[job]}")" "$(mib "${own_rss[job]}")" "${child_cpu[job]}" \
    "$(mib "${child_rss[job]}")"
if [ $memory -eq 1 ]; then
    echo
    printf 'memory, corvane-render itself: %d pictures (%s frames) %s MiB; %d pictures (%s frames) %s MiB; ratio %.2f\n' \
        "$pictures" "${video_frames[job]}" "$(mib "${own_rss[job]}")" "$((pictures * MEMORY_FACTOR))" \
        "${video_frames[long]}" "$(mib "${own_rss[long]}")" "$(calc "${own_rss[long]} / ${own_rss[job]}")"
    printf 'memory, encoder:               %s MiB and %s MiB\n' "$(mib "${child_rss[job]}")" \
        "$(mib "${child_rss[long]}")"
    printf 'the long album reached its peak while making picture %s of %d\n' "${own_rise[long]}" \
        "$((pictures * MEMORY_FACTOR))"
fi

status=0
for name in "${!expected_frames[@]}"; do
    if [ "${video_frames[$name]}" != "${expected_frames[$name]}" ]; then
        echo "job_bench: the $name video holds ${video_frames[$name]} frames, not ${expected_frames[$name]}" >&2
        status=1
    fi
done
exit $status
