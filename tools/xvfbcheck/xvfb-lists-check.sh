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

if [[ "${1:-}" == "--inner" ]]; then
    app=$2
    out=$3
    xlsx=$4
    shot() { xwd -root -silent | convert xwd:- "$out/$1.png"; }
    waitFor() { # window title, seconds
        local tries=$(($2 * 5))
        for _ in $(seq 1 "$tries"); do
            xdotool search --name "$1" >/dev/null 2>&1 && return 0
            sleep 0.2
        done
        return 1
    }
    fail() {
        echo "FAILED: $1" >&2
        shot failed
        kill "$pid" 2>/dev/null || true
        exit 1
    }
    cd "$app"
    HOME="$app/../home" ./corvala >"$out/corvala.log" 2>&1 &
    pid=$!
    waitFor "朔弦全能抽奖软件" 20 || fail "the main window never showed"
    sleep 2
    if xdotool search --name "^提示" >/dev/null 2>&1; then
        xdotool key Return
        sleep 1
    fi
    # The hot key of "抽奖名单管理".
    xdotool key ctrl+c
    waitFor "抽奖名单管理" 5 || fail "Ctrl+C opened no list manager"
    sleep 1
    shot 01-list-manager-empty
    # 数据(&D) → 导入数据 (the fourth item).
    xdotool key alt+d
    sleep 0.5
    xdotool key Down Down Down Return
    waitFor "^导入数据" 5 || fail "no open dialog for the import"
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
    xdotool key Escape
    sleep 1
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    exit 0
fi

build=${1:?usage: $0 BUILD_DIR [SHOT_DIR] [WIDTHxHEIGHT]}
build=$(cd "$build" && pwd)
shots=${2:-$build/xvfbcheck-lists}
size=${3:-1920x1080}
mkdir -p "$shots"
shots=$(cd "$shots" && pwd)
rm -f "$shots"/*.png

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/app" "$work/home"
printf 'pcm.!default {\n    type null\n}\n' >"$work/home/.asoundrc"
for item in corvala corvala-cli Help Media Music Prize Skins Template; do
    if [[ -e "$build/run/$item" ]]; then
        cp -r "$build/run/$item" "$work/app/"
    fi
done
"$work/app/corvala-cli" init "$work/app" --sample-prizes >/dev/null
python3 "$(dirname "$0")/make-xlsx.py" "$work/staff.xlsx" 200

xvfb-run -a -s "-screen 0 ${size}x24" "$0" --inner "$work/app" "$shots" "$work/staff.xlsx"

count=$("$work/app/corvala-cli" lists "$work/app" | awk -F'\t' '$1 == 1 { print $3 }')
echo "default list: $count candidates"
[[ "$count" == 200 ]] || { echo "FAILED: expected 200 candidates" >&2; exit 1; }
echo "Screenshots in $shots"
