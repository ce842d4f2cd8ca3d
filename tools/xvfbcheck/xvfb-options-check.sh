#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Opens "系统选项设置" from the real program's main window behind the
# administrator password (set to 1234 in a scratch copy of the run folder)
# on a virtual X screen and keeps a screenshot of every page and of the two
# small dialogs "界面选项" and "中奖名单选项".
#
#   tools/xvfbcheck/xvfb-options-check.sh BUILD_DIR [SHOT_DIR] [WIDTHxHEIGHT]
#
# Needs xvfb-run, xdotool, xwd and ImageMagick's convert; run by hand, not by
# ctest. Exits non-zero when a window did not show.
set -euo pipefail
# shellcheck source=xvfb-common.sh
source "$(dirname "$0")/xvfb-common.sh"

if [[ "${1:-}" == "--inner" ]]; then
    app=$2
    out=$3
    cd "$app"
    startProgram corvala.log
    waitPastNotices "朔弦全能抽奖软件" || waitVisible "朔弦全能抽奖软件" 5 || fail "the main window never showed"
    sleep 2
    xdotool key ctrl+x
    waitVisible "^密码验证$" 5 || fail "Ctrl+X asked no administrator password"
    sleep 0.5
    shot 00-password
    xdotool type --delay 50 "1234"
    xdotool key Return
    waitVisible "^系统选项设置$" 15 || fail "the options dialog did not open"
    sleep 2
    wid=$(xdotool search --onlyvisible --name "^系统选项设置$" | head -1)
    xdotool windowactivate "$wid" 2>/dev/null || true
    sleep 0.5
    # The pages by a click on their tabs: several page mnemonics are also
    # the prize page's buttons' ("删除(&D)", "下移(&W)"), and Alt+letter
    # there moves the focus between the two instead of turning the page.
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    pages=(look prizes draw winner music extra advanced)
    tabx=(44 110 188 280 360 440 518)
    for i in "${!pages[@]}"; do
        xdotool mousemove $((X + ${tabx[$i]})) $((Y + 23)) click 1
        sleep 1
        shot "$(printf '%02d' $((i + 1)))-page-${pages[$i]}"
    done
    # "中奖名单选项": "设置更多选项..." sits at the right end of the row
    # below the two groups, whose height does not depend on the screen.
    xdotool mousemove $((X + 280)) $((Y + 23)) click 1
    sleep 0.5
    xdotool mousemove $((X + WIDTH - 70)) $((Y + 313)) click 1
    waitVisible "^中奖名单选项$" 5 || fail "设置更多选项... opened nothing"
    sleep 1
    shot 08-winner-options
    xdotool key Escape
    sleep 0.5
    # "界面选项" from the look page (its tab is clicked: after a dialog
    # closed the mnemonics need the window active again).
    xdotool mousemove $((X + 42)) $((Y + 23)) click 1
    sleep 1
    xdotool mousemove $((X + 155)) $((Y + 302)) click 1
    waitVisible "^界面选项$" 5 || fail "隐藏界面元件 opened nothing"
    sleep 1
    shot 09-scene-options
    xdotool key Escape
    sleep 0.5
    # The menu of "模板管理".
    xdotool mousemove $((X + 519)) $((Y + 114)) click 1
    sleep 1
    shot 10-template-menu
    xdotool key Escape
    sleep 0.5
    stopProgram
    exit 0
fi

prepareShots options "${1:?usage: $0 BUILD_DIR [SHOT_DIR] [WIDTHxHEIGHT]}" "${2:-}"
size=${3:-1920x1080}
makeWork
prepareApp none corvala Help Media Music Prize Skins Template
# Sample prizes fill the prize page.
"$build/run/corvala-cli" init "$work/app" --sample-prizes >/dev/null
"$build/run/corvala-cli" ini set "$work/app/corvala.ini" "%System%" AdminPassword 1234

onScreen "$size" "$work/app" "$shots"
echo "Screenshots in $shots"
