#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Imports a list with rare names (李䶮: CJK Extension A; 𠀾: Extension B; one
# with an unassigned code point no font draws) through the list manager of the
# real program on a virtual X screen and keeps screenshots of the import
# summary and of the list manager with its notice.
#
#   tools/xvfbcheck/xvfb-rare-names-check.sh BUILD_DIR [SHOT_DIR] [WIDTHxHEIGHT]
#
# Needs xvfb-run, xdotool, xwd and ImageMagick's convert; run by hand, not by
# ctest. Exits non-zero when a step did not happen.
set -euo pipefail
# shellcheck source=xvfb-common.sh
source "$(dirname "$0")/xvfb-common.sh"

if [[ "${1:-}" == "--inner" ]]; then
    app=$2
    out=$3
    list=$4
    cd "$app"
    startProgram corvala.log
    waitFor "朔弦全能抽奖软件" 20 || fail "the main window never showed"
    openByKey ctrl+c "抽奖名单管理" || fail "Ctrl+C opened no list manager"
    sleep 1
    # 数据(&D) → 导入数据 (the fourth item).
    xdotool key alt+d
    sleep 0.5
    xdotool key Down Down Down Return
    waitFor "^导入数据" 10 || fail "no open dialog for the import"
    sleep 1
    xdotool type --delay 20 "$list"
    xdotool key Return
    waitFor "^提示" 20 || fail "no import summary"
    sleep 0.5
    shot 01-import-summary
    xdotool key Return
    sleep 1
    win=$(xdotool search --name "抽奖名单管理" | head -1)
    eval "$(xdotool getwindowgeometry --shell "$win")"
    # Rest the mouse on the notice at the bottom right for its tool tip.
    xdotool mousemove $((X + WIDTH - 120)) $((Y + HEIGHT - 12))
    sleep 2
    shot 02-list-manager-notice
    stopProgram
    exit 0
fi

prepareShots rare-names "${1:?usage: $0 BUILD_DIR [SHOT_DIR] [WIDTHxHEIGHT]}" "${2:-}"
size=${3:-1920x1080}
makeWork
prepareApp null corvala corvala-cli Help Media Music Prize Skins Template
"$work/app/corvala-cli" init "$work/app" --sample-prizes >/dev/null
printf '李䶮,销售部\r\n王𠀾,市场部\r\n张三丰,行政部\r\n赵\xcd\xb8,财务部\r\n' >"$work/rare.txt"

onScreen "$size" "$work/app" "$shots" "$work/rare.txt"
echo "Screenshots in $shots"
