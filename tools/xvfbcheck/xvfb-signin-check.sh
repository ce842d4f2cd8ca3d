#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Guest sign-in in the real program: the service starts with the program
# (bottom bar), F9 opens the sign-in wall with its QR code, guests sign in
# over loopback and arrive on the wall, and the options page "签到" shows
# the settings.
#
#   tools/xvfbcheck/xvfb-signin-check.sh BUILD_DIR [SHOT_DIR] [WIDTHxHEIGHT]
#
# Needs xvfb-run, xdotool, xwd, ImageMagick's convert, curl and python3; run
# by hand, not by ctest. Only 127.0.0.1 is served and asked.
set -euo pipefail
# shellcheck source=xvfb-common.sh
source "$(dirname "$0")/xvfb-common.sh"

signIn() { # name
    curl -s --max-time 5 --data-urlencode "name=$1" "$(cat "$app/address")/signin" >>"$out/answers.txt"
    echo >>"$out/answers.txt"
}

if [[ "${1:-}" == "--inner" ]]; then
    app=$2
    out=$3
    cd "$app"
    startProgram corvala.log
    waitFor "朔弦全能抽奖软件" 20 || fail "the main window never showed"
    sleep 3
    dismissNotice
    shot 01-main-with-service
    xdotool key F9
    waitVisible "签到墙" 10 || fail "F9 opened no sign-in wall"
    sleep 1.5
    shot 02-wall-empty
    # The address is the QR code's; read it back from the settings.
    python3 - "$app" >"$app/address" <<'PY'
import configparser, sys
c = configparser.ConfigParser()
c.read(sys.argv[1] + "/signin.ini", encoding="gb18030")
s = c["SignIn"]
print("http://127.0.0.1:%s/%s" % (s["Port"], s["Token"]), end="")
PY
    for name in $(head -8 "$app/names.txt"); do
        signIn "$name"
        sleep 0.15
    done
    signIn "不在名单的人"
    sleep 0.3
    shot 03-wall-arriving
    sleep 2
    shot 04-wall-settled
    xdotool key Escape
    sleep 1
    xdotool key ctrl+x
    waitFor "系统选项设置" 10 || fail "Ctrl+X opened no options dialog"
    sleep 1
    xdotool key alt+q
    sleep 1
    shot 05-options-signin
    xdotool key Escape
    sleep 1
    stopProgram
    grep -c '"ok":true' "$out/answers.txt" >"$out/ok-count.txt" || true
    exit 0
fi

prepareShots signin "${1:?usage: $0 BUILD_DIR [SHOT_DIR] [WIDTHxHEIGHT]}" "${2:-}"
size=${3:-1920x1080}
makeWork
prepareApp none corvala corvala-cli Help Media Music Prize Skins Template
"$work/app/corvala-cli" init "$work/app" --sample-data >/dev/null
port=$((20000 + RANDOM % 20000))
printf '[SignIn]\r\nEnabled=1\r\nGroup_ID=1\r\nPort=%s\r\nBind=127.0.0.1\r\nMode=name\r\n' "$port" >"$work/app/signin.ini"
python3 - "$work/app" <<'PY'
import sqlite3, sys
con = sqlite3.connect(sys.argv[1] + "/Data/Corvadata.db")
names = [r[0] for r in con.execute("SELECT Number FROM users WHERE Group_ID = 1 ORDER BY ID")]
open(sys.argv[1] + "/names.txt", "w").write("\n".join(names) + "\n")
PY
onScreen "$size" "$work/app" "$shots"
echo "Screenshots in $shots"
