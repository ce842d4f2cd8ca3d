#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A draw in the real program whose folder fills up: the program folder sits on
# a small tmpfs, Data/ (database and the round's note) on the ordinary disk.
# Once the tmpfs is full, prizes.cfg and History.txt cannot be written while
# the winners still reach the database; every such stop must say so on
# screen ("中奖数据已保存，但：…") before the draw goes on. Keeps screenshots.
#
#   sudo tools/xvfbcheck/xvfb-fulldisk-check.sh BUILD_DIR [SHOT_DIR] [1024x768]
#
# Needs root (to mount the tmpfs), xvfb-run, xdotool, xwd and ImageMagick.
set -euo pipefail

if [[ "${1:-}" == "--inner" ]]; then
    program=$2
    app=$3
    out=$4
    source "$(dirname "$0")/xvfb-common.sh"
    cd "$app"
    HOME="$app/../home" "$program" --appdir "$app" >"$out/corvala.log" 2>&1 &
    pid=$!
    waitPastNotices "朔弦全能抽奖软件" || fail "the main window never showed"
    sleep 2
    xdotool key ctrl+o
    waitFor "操作提示" 5 || fail "Ctrl+O opened nothing"
    xdotool key Return
    sleep 1.5
    # Round 1 while the disk has room.
    xdotool key space
    sleep 1
    xdotool key space
    sleep 1
    visible "^提示" && fail "a message after a round that saved everything"
    shot 01-saved
    xdotool key space
    sleep 1.5
    # Fill the tmpfs, then two more rounds.
    dd if=/dev/zero of="$app/filler" bs=64k >/dev/null 2>&1 || true
    for round in 2 3; do
        xdotool key space
        sleep 1
        xdotool key space
        sleep 1.5
        shot "0${round}-disk-full"
        waitVisible "^提示" 3 || fail "round $round: nothing said the files could not be written"
        xdotool key Return
        sleep 1
        shot "0${round}-after-message"
        xdotool key space
        sleep 1.5
    done
    stopProgram
    exit 0
fi

build=$(cd "${1:?usage: $0 BUILD_DIR [SHOT_DIR] [WIDTHxHEIGHT]}" && pwd)
shots=${2:-$build/xvfbcheck-fulldisk}
size=${3:-1920x1080}
mkdir -p "$shots"
shots=$(cd "$shots" && pwd)
rm -f "$shots"/*.png
work=$(mktemp -d)
mounted=
cleanup() {
    [[ -n $mounted ]] && umount "$work/full"
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/full" "$work/data"
mount -t tmpfs -o size=64m tmpfs "$work/full"
mounted=1
app=$work/full/app
# The program's HOME is the folder beside its program folder; the program
# fills the new folder with its media at the first start.
mkdir -p "$app" "$work/full/home"
printf 'pcm.!default {\n    type null\n}\n' >"$work/full/home/.asoundrc"
ln -s "$work/data" "$app/Data"
xvfb-run -a -s "-screen 0 ${size}x24" "$0" --inner "$build/run/corvala" "$app" "$shots"
echo "Screenshots in $shots"
