#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the sample prizes with corvala-cli, gives some winners photos, then
# opens the winner list manager of the real program on a virtual X screen
# (hot key Ctrl+Z) and keeps screenshots of the grid, the flat grid, the
# picture wall, the not-yet-won list, the history, the print wizard and its
# preview.
#
#   tools/xvfbcheck/xvfb-winners-check.sh BUILD_DIR [SHOT_DIR] [WIDTHxHEIGHT]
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
    openByKey ctrl+z "中奖名单管理" || fail "Ctrl+Z opened no winner list manager"
    sleep 1
    win=$(xdotool search --name "中奖名单管理" | head -1)
    eval "$(xdotool getwindowgeometry --shell "$win")"
    shot 01-grouped
    # The flat grid: uncheck "按奖项名称分组显示" (third control of the top row).
    xdotool mousemove --window "$win" ${GROUPX:-340} 21 click 1
    sleep 1
    shot 02-flat
    tab() { # index
        local xs=(50 129 223 325)
        xdotool mousemove --window "$win" "${xs[$1]}" $((HEIGHT - 22)) click 1
        sleep 1.5
    }
    tab 1
    shot 03-picture-wall
    tab 2
    shot 04-not-won
    tab 3
    shot 05-history
    tab 0
    sleep 0.5
    # 打印 on the list tab: the wizard, its second step and the preview.
    xdotool mousemove --window "$win" $((WIDTH - 55)) ${PRINTY:-168} click 1
    waitFor "打印向导" 10 || fail "no print wizard"
    sleep 1
    shot 06-print-wizard
    xdotool key alt+n
    sleep 1
    shot 07-print-wizard-options
    xdotool key alt+v
    waitFor "打印预览" 10 || fail "no print preview"
    sleep 1.5
    shot 08-print-preview
    xdotool key Escape
    sleep 0.5
    wiz=$(xdotool search --name "打印向导" | head -1)
    eval "$(xdotool getwindowgeometry --shell "$wiz")"
    xdotool mousemove $((X + 60)) $((Y + HEIGHT - 22)) click 1
    waitFor "页面设置" 10 || fail "no page setup"
    sleep 1
    shot 09-page-setup
    xdotool key Escape
    sleep 0.5
    # From the keyboard only: Alt+I to the printer list, End for "[PDF文件]",
    # Alt+P prints, the save dialog takes the path, the notice names it.
    # Without a window manager the closed dialog leaves no focus: one click
    # on the wizard's caption line gives it back.
    xdotool mousemove $((X + 40)) $((Y + 20)) click 1
    sleep 0.3
    xdotool key alt+i
    sleep 0.3
    xdotool key End
    sleep 0.5
    shot 10-pdf-chosen
    xdotool key alt+p
    waitFor "保存为PDF文件" 10 || fail "Alt+P opened no save dialog"
    sleep 1
    shot 11-pdf-save-dialog
    xdotool key ctrl+a
    xdotool type --delay 20 "$out/keyboard-print.pdf"
    xdotool key Return
    sleep 2
    shot 12-pdf-saved-notice
    [[ -s "$out/keyboard-print.pdf" ]] || fail "no PDF written from the keyboard path"
    xdotool key Return
    sleep 0.5
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    exit 0
fi

prepareShots winners "${1:?usage: $0 BUILD_DIR [SHOT_DIR] [WIDTHxHEIGHT]}" "${2:-}"
size=${3:-1920x1080}
makeWork
prepareApp null corvala corvala-cli Help Media Music Prize Skins Template
mkdir -p "$work/photos"
"$work/app/corvala-cli" init "$work/app" --sample-data >/dev/null
"$work/app/corvala-cli" draw "$work/app" --prize 0 --all --seed 1 >/dev/null
"$work/app/corvala-cli" draw "$work/app" --prize 1 --all --seed 2 >/dev/null
"$work/app/corvala-cli" draw "$work/app" --prize 2 --rounds 1 --seed 3 >/dev/null
# Photos for most winners; one names a file that is gone.
python3 - "$work/app/Data/Corvadata.db" "$work/photos" <<'PY'
import sqlite3, subprocess, sys
db, folder = sys.argv[1], sys.argv[2]
con = sqlite3.connect(db)
rows = con.execute("SELECT Number FROM winners ORDER BY ID").fetchall()
colors = ["#c0392b", "#2980b9", "#27ae60", "#8e44ad", "#d35400", "#16a085"]
for i, (number,) in enumerate(rows):
    path = f"{folder}/p{i}.png"
    if i == 3:
        path = f"{folder}/missing.png"
    else:
        subprocess.run(["convert", "-size", "240x300", f"xc:{colors[i % len(colors)]}", "-fill", "white",
                        "-pointsize", "60", "-gravity", "center", "-annotate", "0", str(i + 1), path], check=True)
    con.execute("UPDATE users SET ImageFile = ? WHERE Number = ?", (path, number))
ids = [r[0] for r in con.execute("SELECT ID FROM winners ORDER BY ID").fetchall()]
con.execute("UPDATE winners SET Invalid = 1 WHERE ID = ?", (ids[1],))
con.execute("UPDATE winners SET Receive = 1 WHERE ID = ?", (ids[2],))
con.commit()
PY

onScreen "$size" "$work/app" "$shots"
echo "Screenshots in $shots"
