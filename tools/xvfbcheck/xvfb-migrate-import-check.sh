#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Imports a configuration pack of the Windows-era program through "导入(&I)"
# of "系统选项设置" in the real program (portable layout: the data sit in the
# program's own folder) on a virtual X screen, and keeps screenshots of the
# question and of the report window. The pack's Access file is a Jet sample
# database without the draw's tables, so the conversion fails and the report
# window names why; the folder must be unchanged afterwards. Then the same
# import runs through corvala-migrateimport, which gives made-up rows in place
# of the Access file, for the report of a conversion that succeeds (long
# enough to scroll).
#
#   tools/xvfbcheck/xvfb-migrate-import-check.sh BUILD_DIR [SHOT_DIR] [WIDTHxHEIGHT]
#
# Needs xvfb-run, xdotool, xwd, ImageMagick's convert and the Jet fixtures in
# ../shared/testdata/mdb; run by hand, not by ctest.
set -euo pipefail

if [[ "${1:-}" == "--inner-report" ]]; then
    tool=$2
    app=$3
    out=$4
    pack=$5
    # shellcheck source=xvfb-common.sh
    source "$(dirname "$0")/xvfb-common.sh"
    visible() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
    HOME="$app/../home" "$tool" "$app" "$pack" >"$out/migrateimport.log" 2>&1 &
    pid=$!
    for _ in $(seq 1 75); do visible "^系统选项设置$" && break; sleep 0.2; done
    visible "^系统选项设置$" || fail "the options dialog did not open"
    sleep 1
    wid=$(xdotool search --onlyvisible --name "^系统选项设置$" | head -1)
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    xdotool mousemove $((X + 518)) $((Y + 23)) click 1
    sleep 1
    xdotool key alt+i
    for _ in $(seq 1 50); do visible "^提示$" && break; sleep 0.2; done
    visible "^提示$" || fail "the old pack asked no question"
    sleep 1
    xdotool key Return
    for _ in $(seq 1 150); do visible "^旧版配置转换报告$" && break; sleep 0.2; done
    visible "^旧版配置转换报告$" || fail "no report window after the conversion"
    sleep 2
    # Without a main window behind it the whole-screen grab of this tool's
    # dialogs stays black on Xvfb; the report window is grabbed by its id.
    wid=$(xdotool search --onlyvisible --name "^旧版配置转换报告$" | head -1)
    windowShot() { xwd -id "$wid" -silent | convert xwd:- "$out/$1.png"; }
    windowShot 03-report-success
    # The report scrolls: its end is reachable from the keyboard.
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    xdotool key ctrl+End
    sleep 0.5
    windowShot 04-report-success-end
    xdotool key Return
    sleep 1
    visible "^旧版配置转换报告$" && fail "Return did not close the report window"
    kill "$pid" 2>/dev/null || true
    exit 0
fi

if [[ "${1:-}" == "--inner" ]]; then
    app=$2
    out=$3
    pack=$4
    # shellcheck source=xvfb-common.sh
    source "$(dirname "$0")/xvfb-common.sh"
    visible() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
    waitVisible() {
        local tries=$(($2 * 5))
        for _ in $(seq 1 "$tries"); do
            visible "$1" && return 0
            sleep 0.2
        done
        return 1
    }
    cd "$app"
    HOME="$app/../home" ./corvala >"$out/corvala.log" 2>&1 &
    pid=$!
    for _ in $(seq 1 100); do
        if visible "^提示"; then
            sleep 0.5
            xdotool key Return
            sleep 1
        fi
        visible "朔弦全能抽奖软件" && break
        sleep 0.2
    done
    waitVisible "朔弦全能抽奖软件" 5 || fail "the main window never showed"
    sleep 2
    xdotool key ctrl+x
    waitVisible "^密码验证$" 5 || fail "Ctrl+X asked no administrator password"
    sleep 0.5
    xdotool type --delay 50 "1234"
    xdotool key Return
    waitVisible "^系统选项设置$" 15 || fail "the options dialog did not open"
    sleep 2
    wid=$(xdotool search --onlyvisible --name "^系统选项设置$" | head -1)
    xdotool windowactivate "$wid" 2>/dev/null || true
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    # The advanced page holds "导入(&I)".
    xdotool mousemove $((X + 518)) $((Y + 23)) click 1
    sleep 1
    xdotool key alt+i
    waitVisible "^导入配置$" 5 || fail "导入(&I) opened no file dialog"
    sleep 1
    xdotool type --delay 20 "$pack"
    xdotool key Return
    waitVisible "^提示$" 5 || fail "the old pack asked no question"
    sleep 1
    shot 01-question
    xdotool key Return
    waitVisible "^旧版配置导入失败$" 30 || fail "no report window after the conversion"
    sleep 1
    shot 02-report
    xdotool key Return
    sleep 1
    visible "^旧版配置导入失败$" && fail "the report window's button did not close it"
    kill "$pid" 2>/dev/null || true
    exit 0
fi

build=${1:?usage: $0 BUILD_DIR [SHOT_DIR] [WIDTHxHEIGHT]}
build=$(cd "$build" && pwd)
shots=${2:-$build/xvfbcheck-migrate-import}
size=${3:-1920x1080}
here=$(cd "$(dirname "$0")" && pwd)
jet="$here/../../../shared/testdata/mdb/nwind.mdb"
[[ -f "$jet" ]] || { echo "no Jet fixture at $jet" >&2; exit 1; }
mkdir -p "$shots"
shots=$(cd "$shots" && pwd)
rm -f "$shots"/*.png

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/app" "$work/home" "$work/old/Data"
printf 'pcm.!default {\n    type hw\n    card 99\n}\n' >"$work/home/.asoundrc"
for item in corvala Help Media Music Prize Skins Template; do
    if [[ -e "$build/run/$item" ]]; then
        cp -r "$build/run/$item" "$work/app/"
    fi
done
"$build/run/corvala-cli" init "$work/app" --sample-prizes >/dev/null
"$build/run/corvala-cli" ini set "$work/app/corvala.ini" "%System%" AdminPassword 1234

# The old folder's pack: its settings and prizes, and an Access file.
"$build/run/corvala-cli" init "$work/old" --sample-prizes >/dev/null
cp "$jet" "$work/old/Data/Corvadata.mdb"
pack="$work/旧活动配置.xpz"
"$build/run/corvala-cli" pack create "$pack" "$work/old" config.ini prizes.cfg 'Data\Corvadata.mdb' >/dev/null
before=$(cd "$work/app" && find . -path ./Data/Backup -prune -o -type f -newer corvala ! -name "*.lock" ! -name "*-wal" ! -name "*-shm" -print0 | sort -z | xargs -0 md5sum)

xvfb-run -a -s "-screen 0 ${size}x24" "$0" --inner "$work/app" "$shots" "$pack"
after=$(cd "$work/app" && find . -path ./Data/Backup -prune -o -type f -newer corvala ! -name "*.lock" ! -name "*-wal" ! -name "*-shm" -print0 | sort -z | xargs -0 md5sum)
if [[ "$before" != "$after" ]]; then
    echo "FAILED: the failed conversion changed the program folder" >&2
    diff <(echo "$before") <(echo "$after") >&2 || true
    exit 1
fi

# A conversion that succeeds, into a fresh program folder.
rm -rf "$work/app2"
mkdir -p "$work/app2"
"$build/run/corvala-cli" init "$work/app2" --sample-prizes >/dev/null
xvfb-run -a -s "-screen 0 ${size}x24" "$0" --inner-report "$build/tools/corvala-migrateimport" "$work/app2" "$shots" "$pack"
[[ -n "$(ls -A "$work/app2/Data/Backup")" ]] || { echo "FAILED: no backup folder after the import" >&2; exit 1; }
echo "Screenshots in $shots"
