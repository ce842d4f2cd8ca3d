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
# shellcheck source=xvfb-common.sh
source "$(dirname "$0")/xvfb-common.sh"

if [[ "${1:-}" == "--inner" ]]; then
    app=$2
    out=$3
    # Only a window on screen counts here.
    waitFor() { waitVisible "$@"; }
    cd "$app"
    startProgram corvala.log
    waitPastNotices "朔弦全能抽奖软件" || waitVisible "朔弦全能抽奖软件" 5 || fail "the main window never showed"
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

prepareShots shortcut "${1:?usage: $0 BUILD_DIR [SHOT_DIR] [WIDTHxHEIGHT] [TEMPLATE]}" "${2:-}"
size=${3:-1920x1080}
template=${4:-演示模板}
makeWork
prepareApp none corvala Help Media Music Prize Skins Template
picture="$work/app/Media/bg=blue.jpg"
convert -size 1280x720 gradient:navy-skyblue "$picture"
"$build/run/corvala-cli" ini set "$work/app/config.ini" "%System%" ShortCutApplic \
    "更换背景:$picture=F6"$'\r\n'"更换模板:$template=F5" 2>/dev/null \
    || "$build/corvala-cli" ini set "$work/app/config.ini" "%System%" ShortCutApplic \
        "更换背景:$picture=F6"$'\r\n'"更换模板:$template=F5"

onScreen "$size" "$work/app" "$shots"
echo "Screenshots in $shots"
