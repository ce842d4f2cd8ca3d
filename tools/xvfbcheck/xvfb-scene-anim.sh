#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Shows the sample scene with its marquees and light boards running in a real
# window on a virtual X screen, at 1920×1080 and at 1024×768, and keeps five
# screenshots of each taken about 0.3 s apart. Checks that successive frames
# never differ outside the animated elements (the animation repaints only
# their rectangles) and that every element changes between some two frames
# (a busy machine may delay a step past one interval).
#
#   tools/xvfbcheck/xvfb-scene-anim.sh BUILD_DIR [SHOT_DIR]
#
# Needs xvfb-run, xwd and ImageMagick's convert; run by hand, not by ctest.
set -euo pipefail

if [[ "${1:-}" == "--inner" ]]; then
    demo=$2
    out=$3
    size=$4
    # Raw dumps first, converted afterwards, so the shots are close together.
    shot() { xwd -root -silent -out "$out/$1.xwd"; }
    "$demo" --size "$size" --window 8 >"$out/rects-$size.txt" &
    pid=$!
    sleep 4
    for frame in a b c d e; do
        shot "scene-$size-$frame"
        sleep 0.3
    done
    wait "$pid" || true
    for f in "$out"/scene-"$size"-*.xwd; do
        convert "xwd:$f" "${f%.xwd}.png" && rm -f "$f"
    done
    exit 0
fi

build=${1:?usage: $0 BUILD_DIR [SHOT_DIR]}
build=$(cd "$build" && pwd)
shots=${2:-$build/xvfbcheck-anim}
mkdir -p "$shots"
shots=$(cd "$shots" && pwd)
demo=$build/tools/corvala-scenedemo
[[ -x "$demo" ]] || { echo "no $demo: build corvala-scenedemo first" >&2; exit 1; }

status=0
for size in 1920x1080 1024x768; do
    rm -f "$shots"/scene-"$size"-*.png
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 ${size}x24" "$0" --inner "$demo" "$shots" "$size"
    rects=$shots/rects-$size.txt
    [[ -s "$rects" ]] || { echo "FAILED $size: the demo printed no elements" >&2; status=1; continue; }
    w=${size%x*}
    h=${size#*x}
    draw=()
    while read -r _ geometry; do
        gw=${geometry%%x*}; rest=${geometry#*x}; gh=${rest%%+*}; rest=${rest#*+}; gx=${rest%%+*}; gy=${rest#*+}
        draw+=(-draw "rectangle $gx,$gy $((gx + gw - 1)),$((gy + gh - 1))")
    done <"$rects"
    convert -size "${w}x${h}" xc:black -fill white "${draw[@]}" "$shots/mask-$size.png"
    declare -A moved=()
    for pair in a:b b:c c:d d:e; do
        first=$shots/scene-$size-${pair%:*}.png
        second=$shots/scene-$size-${pair#*:}.png
        diff=$shots/diff-$size-${pair%:*}${pair#*:}.png
        convert "$first" "$second" -compose difference -composite -colorspace gray -threshold 0 "$diff"
        outside=$(convert "$diff" \( "$shots/mask-$size.png" -negate \) -compose multiply -composite \
            -format "%[fx:round(mean*w*h)]" info:)
        echo "$size ${pair}: $outside changed pixels outside the animated elements"
        [[ "$outside" == 0 ]] || status=1
        while read -r name geometry; do
            changed=$(convert "$diff" -crop "$geometry" +repage -format "%[fx:round(mean*w*h)]" info:)
            echo "$size ${pair}: $name $geometry: $changed changed pixels"
            [[ "$changed" -gt 0 ]] && moved[$geometry]=1
        done <"$rects"
    done
    while read -r name geometry; do
        [[ -n "${moved[$geometry]:-}" ]] || { echo "FAILED $size: $name $geometry never changed" >&2; status=1; }
    done <"$rects"
done
[[ $status == 0 ]] && echo "OK: shots in $shots" || echo "FAILED: see $shots" >&2
exit $status
