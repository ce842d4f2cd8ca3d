#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Shows the sample scene with its marquees and light boards running in a real
# window on a virtual X screen, at 1920×1080 and at 1024×768, and keeps three
# screenshots of each taken 0.4 s apart. Checks that successive frames differ
# inside every animated element and nowhere else (the animation repaints
# only its own rectangles).
#
#   tools/xvfbcheck/xvfb-scene-anim.sh BUILD_DIR [SHOT_DIR]
#
# Needs xvfb-run, xwd and ImageMagick's convert; run by hand, not by ctest.
set -euo pipefail

if [[ "${1:-}" == "--inner" ]]; then
    demo=$2
    out=$3
    size=$4
    shot() { xwd -root -silent | convert xwd:- "$out/$1.png"; }
    "$demo" --size "$size" --window 8 >"$out/rects-$size.txt" &
    pid=$!
    sleep 4
    shot "scene-$size-a"
    sleep 0.4
    shot "scene-$size-b"
    sleep 0.4
    shot "scene-$size-c"
    wait "$pid" || true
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
    for pair in a:b b:c; do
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
            [[ "$changed" -gt 0 ]] || status=1
        done <"$rects"
    done
done
[[ $status == 0 ]] && echo "OK: shots in $shots" || echo "FAILED: see $shots" >&2
exit $status
