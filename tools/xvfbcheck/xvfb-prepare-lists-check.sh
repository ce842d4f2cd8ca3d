#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The preparation windows on a virtual X screen, driven in the real program
# by keyboard and mouse: the list manager's name dialog (OK waits for a
# name), the Chinese file dialog, the import setup dialog with zones from the
# department column, the import summary, the picture chooser with its
# preview, the GIF conversion, and the winner manager with row numbers, a
# Shift-click selection and its columns. Keeps a screenshot of each.
#
#   tools/xvfbcheck/xvfb-prepare-lists-check.sh BUILD_DIR [SHOT_DIR] [WIDTHxHEIGHT]
#
# Needs xvfb-run, xdotool, xwd, ImageMagick's convert and python3; run by
# hand, not by ctest. Exits non-zero when a step did not happen.
set -euo pipefail
# shellcheck source=xvfb-common.sh
source "$(dirname "$0")/xvfb-common.sh"

if [[ "${1:-}" == "--inner" ]]; then
    app=$2
    out=$3
    xlsx=$4
    photos=$5
    cd "$app"
    # A machine set to English: Qt's own dialogs must still speak Chinese.
    export LANG=C.UTF-8 LC_ALL=
    startProgram corvala.log
    waitFor "朔弦全能抽奖软件" 20 || fail "the main window never showed"
    openByKey ctrl+c "抽奖名单管理" || fail "Ctrl+C opened no list manager"
    sleep 1
    shot 01-list-manager
    win=$(xdotool search --name "抽奖名单管理" | head -1)
    eval "$(xdotool getwindowgeometry --shell "$win")"
    grid() { xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1; sleep 0.5; }
    # A click on the picture preview gives the keyboard back without moving
    # the current row.
    pane() { xdotool mousemove $((X + 110)) $((Y + HEIGHT - 120)) click 1; sleep 0.5; }

    # 名单组 → 新建名单: OK is off while the name is empty or blank.
    xdotool key alt+g
    sleep 0.5
    xdotool key Return
    waitFor "新建名单" 10 || fail "no name dialog"
    sleep 0.6
    shot 02-new-list-empty
    xdotool type --delay 20 "   "
    xdotool key Return
    sleep 0.6
    visible "新建名单" || fail "a blank name was taken"
    shot 03-new-list-blank
    xdotool key Escape
    sleep 0.5

    # 数据 → 导入数据: Qt's file dialog, in Chinese.
    grid
    xdotool key alt+d
    sleep 0.5
    xdotool key Down Down Down Return
    waitFor "^导入数据" 10 || fail "no open dialog for the import"
    sleep 0.5
    xdotool type --delay 20 "$(dirname "$xlsx")/"
    xdotool key Return
    sleep 1.5
    shot 04-open-dialog
    xdotool type --delay 20 "$(basename "$xlsx")"
    xdotool key Return
    waitFor "导入抽奖数据" 10 || fail "the import setup dialog never showed"
    sleep 1
    shot 05-import-setup
    # Zones from the department column (the third): the mapping shows first.
    xdotool key alt+z
    sleep 0.3
    xdotool key Tab Down Down
    sleep 0.8
    shot 06-import-setup-zones
    setup=$(xdotool search --name "导入抽奖数据" | head -1)
    xdotool windowactivate "$setup" 2>/dev/null || true
    xdotool key alt+o
    waitFor "^提示" 20 || fail "no import summary"
    sleep 0.5
    shot 07-import-summary
    xdotool key Return
    sleep 1
    grid
    shot 08-list-with-zones

    # 抽奖图片 → 更换当前记录图片: the picture chooser with its preview.
    xdotool key alt+p
    sleep 0.5
    xdotool key Down Down Return
    waitFor "更换当前记录图片" 10 || fail "no picture chooser"
    sleep 0.5
    xdotool type --delay 20 "$photos/"
    xdotool key Return
    sleep 1.5
    # From the file name box back to the list, then the first picture.
    xdotool key shift+Tab
    sleep 0.3
    xdotool key Home
    sleep 1
    shot 09-picture-chooser-preview
    xdotool key Down
    sleep 1
    shot 10-picture-chooser-preview-2
    xdotool key Return
    sleep 1
    # A large picture brings the resize question; no.
    if visible "^提示"; then
        shot 11-size-question
        xdotool key n
        sleep 0.5
    fi
    shot 12-list-with-picture
    # 转换图片格式 → GIF: succeeds and the row stays current.
    pane
    xdotool key alt+p
    sleep 0.5
    xdotool key Down Down Down Down Down Down Return
    waitFor "转换图片格式" 10 || fail "no conversion dialog"
    sleep 0.5
    xdotool key Down Down Down
    sleep 0.3
    shot 13-convert-gif
    xdotool key alt+o
    waitFor "^提示" 20 || fail "no conversion message"
    sleep 0.5
    shot 14-convert-done
    xdotool key Return
    sleep 1
    shot 15-list-after-convert
    pane
    xdotool key Escape
    sleep 1

    # The winner manager: row numbers, columns across the window, and a
    # Shift-click selection.
    openByKey ctrl+z "中奖名单管理" || fail "Ctrl+Z opened no winner list manager"
    sleep 1.5
    shot 16-winners
    win=$(xdotool search --name "中奖名单管理" | head -1)
    eval "$(xdotool getwindowgeometry --shell "$win")"
    xdotool mousemove $((X + 200)) $((Y + 100)) click 1
    sleep 0.3
    xdotool keydown shift mousemove $((X + 200)) $((Y + 180)) click 1 keyup shift
    sleep 0.5
    shot 17-winners-selected
    xdotool key alt+n 2>/dev/null || true
    sleep 0.3
    # The history export, then the flat grid.
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    exit 0
fi

prepareShots prepare-lists "${1:?usage: $0 BUILD_DIR [SHOT_DIR] [WIDTHxHEIGHT]}" "${2:-}"
size=${3:-1920x1080}
makeWork
prepareApp null corvala corvala-cli Help Media Music Prize Skins Template
"$work/app/corvala-cli" init "$work/app" --sample-data >/dev/null
"$work/app/corvala-cli" draw "$work/app" --prize 0 --all --seed 1 >/dev/null
"$work/app/corvala-cli" draw "$work/app" --prize 1 --all --seed 2 >/dev/null
python3 "$(dirname "$0")/make-xlsx.py" "$work/staff.xlsx" 60
mkdir -p "$work/photos"
convert -size 800x600 gradient:"#c0392b-#f1c40f" -fill white -pointsize 90 -gravity center -annotate 0 "张三" \
    "$work/photos/张三.jpg"
convert -size 300x400 xc:"#2980b9" -fill white -pointsize 70 -gravity center -annotate 0 "李四" "$work/photos/李四.png"

onScreen "$size" "$work/app" "$shots" "$work/staff.xlsx" "$work/photos"

"$work/app/corvala-cli" lists "$work/app"
echo "Screenshots in $shots"
