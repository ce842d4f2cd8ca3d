#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Opens the draw screen of the real program with each shipped scene template
# on a virtual X screen and keeps screenshots of it, ready, rolling and with
# the winners standing, at full HD and at 1024 x 768.
#
#   tools/xvfbcheck/xvfb-templates.sh BUILD_DIR [SHOT_DIR]
#
# Needs xvfb-run, xdotool, xwd and ImageMagick's convert; run by hand.
set -euo pipefail

if [[ "${1:-}" == "--inner" ]]; then
    app=$2
    out=$3
    tag=$4
    cd "$app"
    HOME="$app/../home" ./corvala >"$out/$tag.log" 2>&1 &
    pid=$!
    for _ in $(seq 1 100); do
        xdotool search --name "朔弦全能抽奖软件" >/dev/null 2>&1 && break
        sleep 0.2
    done
    # A load message or the sound notice may come late on a busy machine:
    # keep it on record and answer it before any key goes to the window.
    for _ in $(seq 1 20); do
        if xdotool search --onlyvisible --name "^提示" >/dev/null 2>&1; then
            xwd -root -silent | convert xwd:- "$out/$tag-message.png"
            xdotool key Return
            sleep 1
        fi
        sleep 0.2
    done
    xdotool mousemove 500 400 click 1
    sleep 0.5
    xdotool key ctrl+o
    # The tip about the missing prize list offers the sample data.
    for _ in $(seq 1 25); do
        xdotool search --name "操作提示" >/dev/null 2>&1 && break
        sleep 0.2
    done
    sleep 0.5
    xwd -root -silent | convert xwd:- "$out/$tag-tip.png"
    xdotool key Return
    sleep 2
    xwd -root -silent | convert xwd:- "$out/$tag.png"
    # The first sample prize draws ten at once: the list widens over the
    # prize card while it rolls and while the winners stand.
    xdotool key space
    sleep 1
    xwd -root -silent | convert xwd:- "$out/$tag-rolling.png"
    xdotool key space
    sleep 1.5
    xwd -root -silent | convert xwd:- "$out/$tag-stopped.png"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    exit 0
fi

build=${1:?usage: $0 BUILD_DIR [SHOT_DIR]}
build=$(cd "$build" && pwd)
shots=${2:-$build/xvfbtemplates}
mkdir -p "$shots"
shots=$(cd "$shots" && pwd)
rm -f "$shots"/*.png

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
n=0
for screen in ${SCREENS:-1920x1080 1024x768}; do
    while IFS= read -r name; do
        n=$((n + 1))
        rm -rf "$work/app" "$work/home"
        mkdir -p "$work/app" "$work/home"
        printf 'pcm.!default {\n    type null\n}\n' >"$work/home/.asoundrc"
        for item in corvala Help Media Music Prize Skins Template; do
            [[ -e "$build/run/$item" ]] && cp -r "$build/run/$item" "$work/app/"
        done
        "$build/run/corvala-cli" ini set "$work/app/config.ini" "%General%" SceneTemplate "$name"
        tag=$(printf '%s-%02d' "$screen" "$n")
        echo "$tag: $name"
        xvfb-run -a -s "-screen 0 ${screen}x24" "$0" --inner "$work/app" "$shots" "$tag"
    done < <(ls "$build/run/Template")
done
echo "Screenshots in $shots"
