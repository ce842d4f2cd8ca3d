#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Imports a 200-row .xlsx into the default list through the list manager of
# the real program on a virtual X screen, by keyboard and mouse, and keeps
# screenshots of the list manager and the import setup dialog.
#
#   tools/xvfbcheck/xvfb-lists-check.sh BUILD_DIR [SHOT_DIR] [WIDTHxHEIGHT]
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
    cd "$app"
    startProgram corvala.log
    waitFor "朔弦全能抽奖软件" 20 || fail "the main window never showed"
    # The hot key of "抽奖名单管理".
    # A loaded machine may still be settling the window: try a few times.
    openByKey ctrl+c "抽奖名单管理" || fail "Ctrl+C opened no list manager"
    sleep 1
    shot 01-list-manager-empty
    # 数据(&D) → 导入数据 (the fourth item).
    xdotool key alt+d
    sleep 0.5
    xdotool key Down Down Down Return
    waitFor "^导入数据" 10 || fail "no open dialog for the import"
    sleep 1
    shot 02-open-dialog
    xdotool type --delay 20 "$xlsx"
    xdotool key Return
    waitFor "导入抽奖数据" 10 || fail "the import setup dialog never showed"
    sleep 1
    shot 03-import-setup
    # The second column joins the number: click its check box with the mouse
    # (the dialog has a fixed layout; its top left is the origin).
    win=$(xdotool search --name "导入抽奖数据" | head -1)
    eval "$(xdotool getwindowgeometry --shell "$win")"
    xdotool mousemove $((X + 33)) $((Y + 210)) click 1
    sleep 0.5
    shot 04-import-setup-second-column
    xdotool key Return
    waitFor "^提示" 20 || fail "no import summary"
    sleep 0.5
    shot 05-import-summary
    xdotool key Return
    sleep 1
    # Click a row in the middle of the candidate grid.
    win=$(xdotool search --name "抽奖名单管理" | head -1)
    eval "$(xdotool getwindowgeometry --shell "$win")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
    sleep 0.5
    shot 06-list-manager-200
    # The other dialogs, each opened from the menus and closed again.
    menuDialog() { # menu key, downs, window title, shot name
        # A click in the grid gives the keyboard back to the list manager.
        xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
        sleep 0.5
        xdotool key "$1"
        sleep 1
        for _ in $(seq 1 "$2"); do xdotool key Down; sleep 0.1; done
        xdotool key Return
        waitFor "$3" 10 || fail "no $3"
        sleep 0.6
        shot "$4"
    }
    menuDialog alt+d 4 "自动生成号码" 07-generate
    xdotool key Escape
    sleep 0.5
    menuDialog alt+d 6 "^查找" 08-locate
    xdotool type --delay 20 "1150"
    xdotool key Return
    sleep 0.6
    shot 09-located
    menuDialog alt+d 7 "批量设置区号" 10-zone
    xdotool key Escape
    sleep 0.5
    # 抽奖图片: without a picture "清除当前记录图片" and "图片另存为" are off.
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
    sleep 0.5
    xdotool key alt+p
    sleep 1
    shot 11-picture-menu
    xdotool key Escape Escape
    sleep 0.3
    menuDialog alt+p 3 "图像调整大小" 12-resize
    xdotool key Escape
    sleep 0.5
    menuDialog alt+p 4 "转换图片格式" 13-convert
    xdotool key Escape
    sleep 0.5
    menuDialog alt+g 0 "新建名单" 14-new-list
    xdotool type --delay 20 "second"
    xdotool key Return
    sleep 0.8
    shot 15-new-list-made
    xdotool key Escape
    sleep 1
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    exit 0
fi

prepareShots lists "${1:?usage: $0 BUILD_DIR [SHOT_DIR] [WIDTHxHEIGHT]}" "${2:-}"
size=${3:-1920x1080}
makeWork
prepareApp null corvala corvala-cli Help Media Music Prize Skins Template
"$work/app/corvala-cli" init "$work/app" --sample-prizes >/dev/null
python3 "$(dirname "$0")/make-xlsx.py" "$work/staff.xlsx" 200

onScreen "$size" "$work/app" "$shots" "$work/staff.xlsx"

count=$("$work/app/corvala-cli" lists "$work/app" | awk -F'\t' '$1 == 1 { print $3 }')
echo "default list: $count candidates"
[[ "$count" == 200 ]] || { echo "FAILED: expected 200 candidates" >&2; exit 1; }
echo "Screenshots in $shots"
