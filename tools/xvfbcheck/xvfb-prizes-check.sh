#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Adds a temporary prize through the prize editor of the real program on a
# virtual X screen (Ctrl+T), by keyboard, visiting the zone filter dialog, the
# advanced rules dialog with its four tabs and the zone explanation window,
# and keeps a screenshot of each.
#
#   tools/xvfbcheck/xvfb-prizes-check.sh BUILD_DIR [SHOT_DIR] [WIDTHxHEIGHT]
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
    cd "$app"
    startProgram corvala.log
    # The sound notice of a machine without sound comes before the window.
    waitPastNotices "朔弦全能抽奖软件" || waitVisible "朔弦全能抽奖软件" 5 || fail "the main window never showed"
    sleep 2
    openByKey ctrl+t "编辑奖项" || fail "Ctrl+T opened no prize editor"
    sleep 1
    shot 01-prize-edit-new
    # Name, item, then Tab to the total (picture, its button, list, size).
    xdotool type --delay 30 "Lucky Star"
    xdotool key Tab
    xdotool type --delay 30 "Tablet"
    xdotool key Tab Tab Tab Tab Tab ctrl+a
    xdotool type --delay 30 "10"
    xdotool key Tab
    xdotool type --delay 30 "3"
    sleep 0.5
    shot 02-prize-edit-filled
    # "设置名单筛选条件"
    xdotool key Tab space
    waitFor "设置名单筛选条件" 10 || fail "no filter dialog"
    sleep 0.8
    shot 03-filter-empty
    xdotool key Down
    sleep 0.3
    xdotool key Tab
    xdotool type --delay 30 "1,3"
    sleep 0.5
    shot 04-filter-set
    xdotool key Return
    sleep 1
    xdotool search --onlyvisible --name "设置名单筛选条件" >/dev/null 2>&1 && fail "the filter dialog did not close"
    shot 05-prize-edit-with-filter
    # "高级设置"
    xdotool key Tab space
    waitFor "奖项高级设置" 10 || fail "no advanced rules dialog"
    sleep 1
    shot 06-advanced-preset
    xdotool key ctrl+Tab
    sleep 0.6
    shot 07-advanced-exclude
    xdotool key ctrl+Tab
    sleep 0.6
    shot 08-advanced-quota
    # The quota tab opens at its zone box; "查看区号说明" is four Tabs on.
    xdotool key Tab Tab Tab Tab space
    waitFor "抽奖名单区号说明" 10 || fail "no zone explanation"
    sleep 0.8
    shot 09-zone-explain
    xdotool key Return
    sleep 0.8
    xdotool key ctrl+Tab
    sleep 0.6
    shot 10-advanced-options
    xdotool key Escape
    sleep 0.8
    xdotool search --onlyvisible --name "奖项高级设置" >/dev/null 2>&1 && fail "the advanced dialog did not close"
    xdotool key Return
    sleep 1.5
    xdotool search --onlyvisible --name "编辑奖项" >/dev/null 2>&1 && fail "the prize editor did not close"
    shot 11-main-at-temporary-prize
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    exit 0
fi

prepareShots prizes "${1:?usage: $0 BUILD_DIR [SHOT_DIR] [WIDTHxHEIGHT]}" "${2:-}"
size=${3:-1920x1080}
makeWork
prepareApp null corvala corvala-cli Help Media Music Prize Skins Template
"$work/app/corvala-cli" init "$work/app" --sample-prizes >/dev/null

onScreen "$size" "$work/app" "$shots"

line=$("$work/app/corvala-cli" prizes "$work/app" | grep -P '\tLucky Star\t' || true)
echo "${line:-no temporary prize}"
[[ -n "$line" ]] || { echo "FAILED: the temporary prize was not saved" >&2; exit 1; }
[[ $(echo "$line" | cut -f12,13) == $'1\t1,3' ]] || { echo "FAILED: the filter was not saved" >&2; exit 1; }
echo "Screenshots in $shots"
