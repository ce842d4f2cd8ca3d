#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Binds F6 to a background picture (its path holds "=") and F5 to a scene
# template in the real program's settings, presses them on a virtual X
# screen and keeps screenshots before and after.
#
#   tools/xvfbcheck/xvfb-shortcut-check.sh BUILD_DIR [SHOT_DIR] [WIDTHxHEIGHT] [TEMPLATE]
#
# TEMPLATE is a template name in the run folder's Template/ (a name that is
# not there shows the scene's message instead). Needs xvfb-run, xdotool, xwd
# and ImageMagick; run by hand, not by ctest.
set -euo pipefail

if [[ "${1:-}" == "--inner" ]]; then
    app=$2
    out=$3
    shot() { xwd -root -silent | convert xwd:- "$out/$1.png"; }
    waitFor() {
        local tries=$(($2 * 5))
        for _ in $(seq 1 "$tries"); do
            xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0
            sleep 0.2
        done
        return 1
    }
    fail() {
        echo "FAILED: $1" >&2
        shot failed
        kill "$pid" 2>/dev/null || true
        exit 1
    }
    cd "$app"
    HOME="$app/../home" ./corvala >"$out/corvala.log" 2>&1 &
    pid=$!
    for _ in $(seq 1 100); do
        if xdotool search --onlyvisible --name "^提示" >/dev/null 2>&1; then
            sleep 0.5
            xdotool key Return
            sleep 1
        fi
        xdotool search --onlyvisible --name "朔弦全能抽奖软件" >/dev/null 2>&1 && break
        sleep 0.2
    done
    waitFor "朔弦全能抽奖软件" 5 || fail "the main window never showed"
    sleep 2
    shot 01-before
    xdotool key F6
    sleep 2
    shot 02-background-f6
    xdotool key F5
    sleep 2
    shot 03-template-f5
    if xdotool search --onlyvisible --name "^提示$" >/dev/null 2>&1; then
        xdotool key Return
        sleep 1
    fi
    kill "$pid" 2>/dev/null || true
    exit 0
fi

build=${1:?usage: $0 BUILD_DIR [SHOT_DIR] [WIDTHxHEIGHT] [TEMPLATE]}
build=$(cd "$build" && pwd)
shots=${2:-$build/xvfbcheck-shortcut}
size=${3:-1920x1080}
template=${4:-演示模板}
mkdir -p "$shots"
shots=$(cd "$shots" && pwd)
rm -f "$shots"/*.png

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/app" "$work/home"
printf 'pcm.!default {\n    type hw\n    card 99\n}\n' >"$work/home/.asoundrc"
for item in corvala Help Media Music Prize Skins Template; do
    if [[ -e "$build/run/$item" ]]; then
        cp -r "$build/run/$item" "$work/app/"
    fi
done
picture="$work/app/Media/bg=blue.jpg"
convert -size 1280x720 gradient:navy-skyblue "$picture"
"$build/run/corvala-cli" ini set "$work/app/config.ini" "%System%" ShortCutApplic \
    "更换背景:$picture=F6"$'\r\n'"更换模板:$template=F5" 2>/dev/null \
    || "$build/corvala-cli" ini set "$work/app/config.ini" "%System%" ShortCutApplic \
        "更换背景:$picture=F6"$'\r\n'"更换模板:$template=F5"

xvfb-run -a -s "-screen 0 ${size}x24" "$0" --inner "$work/app" "$shots"
echo "Screenshots in $shots"
