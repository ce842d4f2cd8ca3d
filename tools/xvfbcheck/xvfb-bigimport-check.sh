#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Imports a big .xlsx (a million rows unless ROWS says otherwise) into the
# default list through the list manager of the real program on a virtual X
# screen, and keeps screenshots of the reading window with its 取消, the
# setup dialog, the insert progress bar and the summary. The program logs
# the longest stretch its window went without an event-loop turn during the
# import (CORVALA_FRAME_LOG); the check fails above 100 ms.
#
#   tools/xvfbcheck/xvfb-bigimport-check.sh BUILD_DIR [SHOT_DIR] [WIDTHxHEIGHT] [ROWS]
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
    export CORVALA_FRAME_LOG="$out/frames.log"
    rm -f "$CORVALA_FRAME_LOG"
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
    xdotool type --delay 20 "$xlsx"
    sleep 1
    # The file name's completion list may take the first Return.
    for _ in 1 2 3; do
        xdotool key Return
        sleep 1
        xdotool search --onlyvisible --name "^导入数据" >/dev/null 2>&1 || break
    done
    # Reading a big workbook shows its own window with 取消 after half a second.
    waitVisible "^读取文件" 10 || fail "no reading window"
    sleep 0.3
    shot 01-reading
    waitFor "导入抽奖数据" 300 || fail "the import setup dialog never showed"
    sleep 1
    shot 02-import-setup
    xdotool key Return
    sleep 2
    shot 03-inserting
    waitFor "^提示" 600 || fail "no import summary"
    sleep 0.5
    shot 04-import-summary
    xdotool key Return
    sleep 2
    shot 05-list-manager-full
    for _ in $(seq 20); do [[ -s "$CORVALA_FRAME_LOG" ]] && break; sleep 1; done
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    exit 0
fi

prepareShots bigimport "${1:?usage: $0 BUILD_DIR [SHOT_DIR] [WIDTHxHEIGHT] [ROWS]}" "${2:-}"
size=${3:-1920x1080}
rows=${4:-1000000}
makeWork
prepareApp null corvala corvala-cli Help Media Music Prize Skins Template
"$work/app/corvala-cli" init "$work/app" --sample-prizes >/dev/null
python3 "$(dirname "$0")/make-xlsx.py" "$work/staff.xlsx" "$rows"

onScreen "$size" "$work/app" "$shots" "$work/staff.xlsx"

count=$("$work/app/corvala-cli" lists "$work/app" | awk -F'\t' '$1 == 1 { print $3 }')
echo "default list: $count candidates"
[[ "$count" == "$rows" ]] || { echo "FAILED: expected $rows candidates" >&2; exit 1; }
[[ -s "$shots/frames.log" ]] || { echo "FAILED: the import logged no frame times" >&2; exit 1; }
cat "$shots/frames.log"
gap=$(sed -n 's/.*max_gap_ms=\([0-9]*\).*/\1/p' "$shots/frames.log" | sort -n | tail -1)
[[ "$gap" -le 100 ]] || { echo "FAILED: the window froze for $gap ms during the import" >&2; exit 1; }
echo "Screenshots in $shots"
