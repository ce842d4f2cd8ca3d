#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Opens "系统选项设置" from the real program's main window behind the
# administrator password (1234 in a scratch copy of the run folder) on a
# virtual X screen and keeps two screenshots of each of its eight pages: the
# whole screen, and the dialog alone (NN-page-NAME-dialog.png), which does not
# move with the main window's animations behind it, for comparing two builds:
#
#   tools/xvfbcheck/xvfb-setup-pages-check.sh BUILD_DIR [SHOT_DIR] [WIDTHxHEIGHT]
#   compare -metric AE before/03-page-draw-dialog.png after/03-page-draw-dialog.png diff.png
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
    waitPastNotices "朔弦全能抽奖软件" || fail "the main window never showed"
    openByKey ctrl+x "^密码验证$" || fail "Ctrl+X asked no administrator password"
    waitVisible "^密码验证$" 5 || fail "the password prompt did not show"
    xdotool type --delay 50 "1234"
    xdotool key Return
    waitVisible "^系统选项设置$" 15 || fail "the options dialog did not open"
    wid=$(xdotool search --onlyvisible --name "^系统选项设置$" | head -1)
    xdotool windowactivate --sync "$wid" 2>/dev/null || true
    # The previews are drawn once the dialog is laid out.
    sleep 2
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    # The pages by a click on their tabs (several page mnemonics are also
    # buttons' of the prize page). The tabs' middles, from the dialog's left.
    pages=(look prizes draw winner music extra signin advanced)
    tabx=(44 110 188 280 360 440 512 580)
    for i in "${!pages[@]}"; do
        xdotool mousemove $((X + ${tabx[$i]})) $((Y + 23)) click 1
        # Nothing announces a page turn; the page paints within this.
        sleep 1
        name=$(printf '%02d-page-%s' $((i + 1)) "${pages[$i]}")
        shot "$name"
        convert "$out/$name.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/$name-dialog.png"
    done
    stopProgram
    exit 0
fi

prepareShots setup-pages "${1:?usage: $0 BUILD_DIR [SHOT_DIR] [WIDTHxHEIGHT]}" "${2:-}"
size=${3:-1920x1080}
makeWork
prepareApp none corvala Help Media Music Prize Skins Template
# Sample prizes fill the prize page.
"$build/run/corvala-cli" init "$work/app" --sample-prizes >/dev/null
"$build/run/corvala-cli" ini set "$work/app/corvala.ini" "%System%" AdminPassword 1234

onScreen "$size" "$work/app" "$shots"
echo "Screenshots in $shots"
