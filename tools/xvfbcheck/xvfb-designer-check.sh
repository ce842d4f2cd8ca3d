#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Designs a copy of a shipped scene template in the real program on a
# virtual X screen ("corvala --design"): adds a text and a colour-light
# board, moves and resizes the board with the mouse, gives it a fill colour
# in the object inspector, saves, then opens the draw screen with that
# template. A screenshot of every step, at 1920x1080 and 1024x768.
#
#   tools/xvfbcheck/xvfb-designer-check.sh BUILD_DIR [SHOT_DIR]
#
# Needs xvfb-run, xdotool, xwd and ImageMagick's convert; run by hand, not by
# ctest. Exits non-zero when a step did not happen.
set -euo pipefail
# shellcheck source=xvfb-common.sh
source "$(dirname "$0")/xvfb-common.sh"

template="模板样式02(喜庆红)"

if [[ "${1:-}" == "--inner" ]]; then
    app=$2
    out=$3
    tag=$4
    height=$5
    snap() { shot "$tag-$1"; }
    dismissNotices() { # the sound notice of a machine without sound
        for _ in $(seq 1 25); do
            if visible "^提示"; then
                sleep 0.5
                xdotool key Return
                sleep 1
                return 0
            fi
            visible "$1" && return 0
            sleep 0.2
        done
    }
    drag() { # x0 y0 x1 y1, in small steps
        xdotool mousemove "$1" "$2" mousedown 1
        sleep 0.2
        for i in 1 2 3 4 5; do
            xdotool mousemove $(($1 + ($3 - $1) * i / 5)) $(($2 + ($4 - $2) * i / 5))
            sleep 0.1
        done
        xdotool mouseup 1
        sleep 0.8
    }
    # Tool bar buttons sit along the bottom edge, left-aligned.
    bar=$((height - 24))
    button() { xdotool mousemove "$1" "$bar" click 1; sleep 1.2; }

    cd "$app"
    startProgram "$tag-designer.log" --design "$template"
    dismissNotices "抽奖界面设计"
    waitFor "抽奖界面设计" 10 || fail "the designer never showed"
    sleep 2
    snap 01-designer-open

    button 79 # 文字
    waitFor "文本编辑器" 5 || fail "the text button opened no text editor"
    xdotool type --delay 40 "2027 Gala"
    sleep 0.3
    snap 02-text-editor
    xdotool key ctrl+Return
    waitFor "编辑元件属性" 5 || fail "adding a text showed no inspector"
    snap 03-text-added

    button 235 # 彩灯
    snap 04-lights-added
    # The board starts at (220, 320), 120 x 120, under the new text's row.
    if ((height > 800)); then dx=500; dy=150; else dx=300; dy=80; fi
    drag 330 430 $((330 + dx)) $((430 + dy))
    snap 05-lights-moved
    left=$((220 + dx))
    top=$((320 + dy))
    drag $((left + 120)) $((top + 120)) $((left + 220)) $((top + 180))
    snap 06-lights-resized

    # Inspector rows of the board: the fill colour and the start opacity.
    xdotool mousemove 200 240 click --repeat 2 1
    sleep 0.5
    xdotool key ctrl+a
    xdotool type "200"
    xdotool key Return
    sleep 0.5
    xdotool mousemove 200 218 click --repeat 2 1
    sleep 1.2
    snap 07-colour-editor
    # The yellow swatch of the colour dialog's basic colours, then OK.
    xdotool mousemove 220 153 click 1
    sleep 0.3
    xdotool key Return
    sleep 1
    snap 08-colour-changed

    button 593 # 保存
    snap 09-saved
    [[ -s "$app/Template/$template" ]] || fail "no template file after saving"
    button 638 # 退出
    for _ in $(seq 1 25); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.2
    done
    kill -0 "$pid" 2>/dev/null && fail "退出 left the designer open"

    # The draw screen with the saved template.
    startProgram "$tag-draw.log"
    dismissNotices "朔弦全能抽奖软件"
    waitFor "朔弦全能抽奖软件" 10 || fail "the main window never showed"
    sleep 2
    xdotool mousemove 500 400 click 1
    sleep 0.5
    xdotool key ctrl+o
    waitFor "操作提示" 5 || fail "Ctrl+O opened nothing"
    sleep 0.5
    xdotool key Return
    sleep 2
    snap 10-draw-screen
    stopProgram
    exit 0
fi

prepareShots designer "${1:?usage: $0 BUILD_DIR [SHOT_DIR]}" "${2:-}"
makeWork
for size in ${SCREENS:-1920x1080 1024x768}; do
    prepareApp none corvala Help Media Music Prize Skins Template
    "$build/run/corvala-cli" ini set "$work/app/config.ini" "%General%" SceneTemplate "$template"
    onScreen "$size" "$work/app" "$shots" "$size" "${size#*x}"
done
echo "Screenshots in $shots"
