#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# On a machine without a sound device: the program opens straight into the
# main window with the sound notice in the bottom bar, and the keys work from
# the first one. Then one round is drawn and undone, a place of a finished
# prize is invalidated beforehand (corvala-cli and python3), and the
# supplementary dialog (Ctrl+A) and the winner manager's history (Ctrl+Z)
# are kept as screenshots.
#
#   tools/xvfbcheck/xvfb-task-notice-check.sh BUILD_DIR [SHOT_DIR] [WIDTHxHEIGHT]
#
# Needs xvfb-run, xdotool, xwd, ImageMagick's convert and python3; run by
# hand, not by ctest. Exits non-zero when a step did not happen.
set -euo pipefail
# shellcheck source=xvfb-common.sh
source "$(dirname "$0")/xvfb-common.sh"

if [[ "${1:-}" == "--inner" ]]; then
    app=$2
    out=$3
    cd "$app"
    startProgram corvala.log
    waitFor "朔弦全能抽奖软件" 20 || fail "the main window never showed"
    sleep 3
    shot 01-start-without-sound
    if visible "^提示"; then fail "a message box stood in front of the main window"; fi
    # The first key of the show opens the task.
    xdotool key ctrl+o
    sleep 2
    shot 02-task-open
    xdotool key space
    sleep 1
    xdotool key space
    sleep 1.5
    shot 03-round-stopped
    xdotool key ctrl+u
    waitFor "撤销抽奖结果" 5 || fail "Ctrl+U opened no undo dialog"
    sleep 0.5
    shot 04-undo-dialog
    xdotool key alt+o
    sleep 1.5
    shot 05-undone
    xdotool key ctrl+a
    waitFor "补抽中奖名额" 5 || fail "Ctrl+A opened no supplementary dialog"
    sleep 0.5
    shot 06-supplementary-dialog
    xdotool key Escape
    sleep 0.5
    xdotool key ctrl+z
    waitFor "中奖名单管理" 10 || fail "Ctrl+Z opened no winner list manager"
    sleep 1
    win=$(xdotool search --name "中奖名单管理" | head -1)
    eval "$(xdotool getwindowgeometry --shell "$win")"
    xdotool mousemove --window "$win" 329 $((HEIGHT - 47)) click 1
    sleep 1.5
    shot 07-history
    xdotool key Escape
    sleep 0.5
    stopProgram
    exit 0
fi

prepareShots task-notice "${1:?usage: $0 BUILD_DIR [SHOT_DIR] [WIDTHxHEIGHT]}" "${2:-}"
size=${3:-1920x1080}
makeWork
prepareApp none corvala corvala-cli Help Media Music Prize Skins Template
"$work/app/corvala-cli" init "$work/app" --sample-data >/dev/null
# 一等奖 (1 place) and 二等奖 (4 places) drawn; one winner of 二等奖 invalidated.
"$work/app/corvala-cli" draw "$work/app" --prize 0 --all --seed 1 >/dev/null
"$work/app/corvala-cli" draw "$work/app" --prize 1 --all --seed 2 >/dev/null
python3 - "$work/app/Data/Corvadata.db" <<'PY'
import sqlite3, sys
con = sqlite3.connect(sys.argv[1])
con.execute("UPDATE winners SET Invalid = 1 WHERE ID = (SELECT MIN(ID) FROM winners WHERE PrizeID = 1)")
con.commit()
PY

onScreen "$size" "$work/app" "$shots"
echo "Screenshots in $shots"
