#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Locks the screen of the real program over an open draw on a virtual X
# screen, tries to leave the lock with Esc, Alt+F4, a hot key, a click and a
# wrong password (it must stay), then unlocks it with the (empty) password.
#
#   tools/xvfbcheck/xvfb-lock-check.sh BUILD_DIR [SHOT_DIR] [WIDTHxHEIGHT]
#
# Needs xvfb-run, xdotool, xwd and ImageMagick's convert; run by hand, not by
# ctest. Exits non-zero when a step did not happen.
set -euo pipefail
# shellcheck source=xvfb-common.sh
source "$(dirname "$0")/xvfb-common.sh"

if [[ "${1:-}" == "--inner" ]]; then
    app=$2
    out=$3
    # Only a window on screen counts here.
    waitFor() { waitVisible "$@"; }
    locked() { xdotool search --onlyvisible --name "^屏幕保护$" >/dev/null 2>&1; }
    cd "$app"
    startProgram corvala.log
    waitPastNotices "朔弦全能抽奖软件" || waitVisible "朔弦全能抽奖软件" 5 || fail "the main window never showed"
    sleep 2
    xdotool key ctrl+o
    waitFor "操作提示" 5 || fail "Ctrl+O opened nothing"
    xdotool key Return
    sleep 2
    shot 01-draw-open
    xdotool key ctrl+l
    waitFor "^屏幕保护$" 5 || fail "Ctrl+L showed no lock"
    sleep 1
    shot 02-locked
    xdotool key Escape
    sleep 0.5
    locked || fail "Esc left the lock"
    xdotool key alt+F4
    sleep 0.5
    locked || fail "Alt+F4 left the lock"
    xdotool key ctrl+q
    sleep 0.5
    xdotool search --onlyvisible --name "^提示$" >/dev/null 2>&1 && fail "Ctrl+Q reached the main window"
    xdotool key ctrl+o F5 space
    xdotool mousemove 20 20 click 1
    sleep 0.5
    locked || fail "a hot key or a click left the lock"
    shot 03-still-locked
    xdotool type --delay 50 "wrong"
    xdotool key Return
    waitFor "^提示$" 5 || fail "a wrong password said nothing"
    sleep 0.5
    shot 04-wrong-password
    xdotool key Return
    sleep 0.5
    locked || fail "the wrong password left the lock"
    shot 05-after-wrong
    # Both passwords are empty here: the empty entry unlocks.
    xdotool key Return
    sleep 1
    locked && fail "the right password did not unlock"
    shot 06-unlocked
    kill "$pid" 2>/dev/null || true
    exit 0
fi

prepareShots lock "${1:?usage: $0 BUILD_DIR [SHOT_DIR] [WIDTHxHEIGHT]}" "${2:-}"
size=${3:-1920x1080}
makeWork
prepareApp none corvala Help Media Music Prize Skins Template

onScreen "$size" "$work/app" "$shots"
echo "Screenshots in $shots"
