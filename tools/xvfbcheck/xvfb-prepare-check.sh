#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The preparation windows of a new organiser in the real program, on a virtual
# X screen: the task menu with its hot keys, "奖项设置" opening the options on
# the prize page (an invalidated winner, a prize drawing from a named list),
# the rolling and winner-list previews,
# the player opened with "音响控制" taking a click while the options are open,
# under a blue skin hue, the hot-key table and the temporary prize editor.
#
#   tools/xvfbcheck/xvfb-prepare-check.sh BUILD_DIR [SHOT_DIR] [WIDTHxHEIGHT]
#
# Needs xvfb-run, xdotool, xwd, ImageMagick's convert and sqlite3; run by
# hand, not by ctest. Exits non-zero when a window did not show.
set -euo pipefail
# shellcheck source=xvfb-common.sh
source "$(dirname "$0")/xvfb-common.sh"

clickAt() { xdotool mousemove "$1" "$2" click 1; sleep "${3:-1}"; }

if [[ "${1:-}" == "--inner" ]]; then
    app=$2
    out=$3
    cd "$app"
    startProgram corvala.log
    waitPastNotices "朔弦全能抽奖软件" || waitVisible "朔弦全能抽奖软件" 5 || fail "the main window never showed"
    sleep 2
    eval "$(xdotool getdisplaygeometry --shell)"
    screenH=$HEIGHT
    # The task menu from the bar's menu button at the bottom left.
    clickAt 40 $((screenH - 22)) 1.5
    shot 01-task-menu
    # "奖项设置" is the eighth row of the menu (after a separator): found by
    # its place above the bar.
    clickAt "${PRIZE_ITEM_X:-100}" $((screenH - ${PRIZE_ITEM_UP:-283})) 2
    waitVisible "^系统选项设置$" 10 || fail "奖项设置 opened no options dialog"
    sleep 2
    shot 02-options-prize-page
    wid=$(xdotool search --onlyvisible --name "^系统选项设置$" | head -1)
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    # The two pages with previews drawn by the screen's own painters.
    clickAt $((X + 188)) $((Y + 23)) 1.5
    shot 02b-options-rolling-preview
    clickAt $((X + 280)) $((Y + 23)) 1.5
    shot 02c-options-winner-preview
    # The music page and its "音响控制".
    clickAt $((X + 360)) $((Y + 23)) 1
    shot 03-options-music-page
    clickAt "${SOUND_X:-$((X + 61))}" "${SOUND_Y:-$((Y + 366))}" 2
    waitVisible "^播放器$" 5 || fail "音响控制 showed no player"
    pw=$(xdotool search --onlyvisible --name "^播放器$" | head -1)
    eval "$(xdotool getwindowgeometry --shell "$pw")"
    shot 04-player-over-options
    # 音量- on the player, while the options dialog stays open and modal
    # (the bar's volume thumb moves).
    clickAt $((X + 313)) $((Y + 73)) 1
    clickAt $((X + 313)) $((Y + 73)) 1
    shot 05-player-after-volume-click
    # Closed again with its own close button.
    clickAt $((X + 487)) $((Y + 14)) 1
    visible "^播放器$" && fail "the player's close button did not close it"
    wid=$(xdotool search --onlyvisible --name "^系统选项设置$" | head -1)
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    # The advanced page with the hot-key table.
    clickAt $((X + 518)) $((Y + 23)) 1
    shot 06-options-hotkeys
    xdotool key Escape
    sleep 1
    # A task, then the temporary prize editor.
    xdotool key ctrl+o
    sleep 3
    dismissNotice
    xdotool key ctrl+t
    waitVisible "编辑奖项" 5 || fail "Ctrl+T showed no prize editor"
    sleep 1
    shot 07-temporary-prize
    xdotool key Escape
    sleep 0.5
    stopProgram
    exit 0
fi

prepareShots prepare "${1:?usage: $0 BUILD_DIR [SHOT_DIR] [WIDTHxHEIGHT]}" "${2:-}"
size=${3:-1920x1080}
makeWork
prepareApp null corvala Help Media Music Prize Skins Template
cli="$build/run/corvala-cli"
"$cli" init "$work/app" --sample-data >/dev/null
"$cli" ini set "$work/app/config.ini" "%General%" ThemeSkinHue 150
# The second prize drawn whole, one of its winners invalidated; the third
# draws from a list of its own.
"$cli" draw "$work/app" --prize 1 --all --seed 7 >/dev/null
sqlite3 "$work/app/Data/Corvadata.db" "UPDATE winners SET Invalid = 1 WHERE ID = (SELECT MIN(ID) FROM winners)"
sqlite3 "$work/app/Data/Corvadata.db" "INSERT INTO [Group] (GroupName) VALUES ('嘉宾名单')"
"$cli" generate "$work/app" --list 嘉宾名单 --from 1 --to 20 --digits 3 >/dev/null
guests=$("$cli" lists "$work/app" | awk -F'\t' '$2 == "嘉宾名单" { print $1 }')
third=$("$cli" prizes "$work/app" | awk -F'\t' '$1 == "2" { print $2 }')
[[ -n "$guests" && -n "$third" ]] || { echo "no guest list or third prize" >&2; exit 1; }
"$cli" ini set "$work/app/prizes.cfg" "$third" Group_ID "$guests"

onScreen "$size" "$work/app" "$shots"
echo "Screenshots in $shots"
