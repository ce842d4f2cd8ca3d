#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Drives the real program on a virtual X screen through what goes wrong on
# stage most easily, and keeps a screenshot of each step to look at:
# moving on after a round that widened the list, switching window and full
# screen with winners on screen, Esc on a popup or dialog, the title at the
# screen's size, and texts too long for their boxes.
#
#   tools/xvfbcheck/xvfb-stage-check.sh BUILD_DIR [SHOT_DIR] [WxH ...]
#
# BUILD_DIR is a build tree with run/corvala and tools/corvala-stagedata.
# Sizes default to 1920x1080 and 1024x768.
set -euo pipefail

if [[ "${1:-}" == "--inner" ]]; then
    app=$2
    out=$3
    data=$4 # sample: the program's own sample data; stage: corvala-stagedata's
    shot() { xwd -root -silent | convert xwd:- "$out/$data-$1.png"; }
    waitFor() { # window title, seconds
        local tries=$(($2 * 5))
        for _ in $(seq 1 "$tries"); do
            xdotool search --name "$1" >/dev/null 2>&1 && return 0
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
    HOME="$app/../home" ./corvala >"$out/$data-corvala.log" 2>&1 &
    pid=$!
    waitFor "朔弦全能抽奖软件" 30 || fail "the main window never showed"
    # A machine without a sound device is told so once, before the main
    # window; that box takes Return.
    sleep 3
    if waitFor "^提示" 3; then
        shot 00-start-message
        xdotool key Return
        sleep 2
    fi
    xdotool key ctrl+o
    if [[ "$data" == sample ]]; then
        waitFor "操作提示" 5 || fail "Ctrl+O opened nothing"
        xdotool key Return
    fi
    sleep 1.5
    shot 01-task-open
    xdotool key space
    sleep 1
    xdotool key space
    sleep 1.5
    shot 02-stopped
    # Window and full screen: the winners of the stopped round stay.
    xdotool key ctrl+Return
    sleep 1.5
    shot 03-window-mode
    xdotool key ctrl+Return
    sleep 1.5
    shot 04-full-screen-again
    # The prize chooser closed with Esc leaves the task open.
    xdotool key ctrl+g
    sleep 1
    shot 05-prize-chooser
    xdotool key Escape
    sleep 1
    shot 06-after-esc-on-chooser
    # On to the next prize after the widened round.
    xdotool key ctrl+Right
    sleep 1.5
    shot 07-next-prize
    xdotool key ctrl+Left
    sleep 1.5
    shot 08-previous-prize
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    exit 0
fi

build=${1:?usage: $0 BUILD_DIR [SHOT_DIR] [WxH ...]}
build=$(cd "$build" && pwd)
shots=${2:-$build/xvfbstage}
shift $(($# >= 2 ? 2 : 1))
sizes=("$@")
((${#sizes[@]})) || sizes=(1920x1080 1024x768)
mkdir -p "$shots"
shots=$(cd "$shots" && pwd)

for size in "${sizes[@]}"; do
    for data in sample stage; do
        work=$(mktemp -d)
        mkdir -p "$work/app" "$work/home"
        printf 'pcm.!default {\n    type null\n}\n' >"$work/home/.asoundrc"
        for item in corvala Help Media Music Prize Skins Template; do
            if [[ -e "$build/run/$item" ]]; then
                cp -r "$build/run/$item" "$work/app/"
            fi
        done
        if [[ "$data" == stage ]]; then
            "$build/tools/corvala-stagedata" "$work/app"
        fi
        mkdir -p "$shots/$size"
        xvfb-run -a -s "-screen 0 ${size}x24" "$0" --inner "$work/app" "$shots/$size" "$data" || true
        rm -rf "$work"
    done
done
echo "Screenshots in $shots"
