#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs a corvala .deb with apt on this machine, runs a sample draw with
# the installed program on a virtual X screen, draws its menu entry from the
# installed desktop file and icon, and removes the package again, checking
# that nothing of it is left. Changes the system: run by hand (as root or
# with sudo), never from ctest.
#
#   tools/xvfbcheck/deb-check.sh PACKAGE.deb [SHOT_DIR]
set -euo pipefail

deb=$(realpath "${1:?usage: $0 PACKAGE.deb [SHOT_DIR]}")
shots=$(realpath -m "${2:-$(dirname "$deb")/debcheck}")
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$shots"
rm -f "$shots"/*.png
SUDO=""
if [[ $(id -u) -ne 0 ]]; then
    SUDO="sudo"
fi
if dpkg-query -W -f='${Status}' corvala 2>/dev/null | grep -q "install ok installed"; then
    echo "FAILED: corvala is installed already; remove it first" >&2
    exit 1
fi

echo "== install"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get install -y --no-install-recommends "$deb"
files=$(dpkg -L corvala)
for f in /usr/bin/corvala /usr/bin/corvala-cli /usr/share/applications/corvala.desktop \
    /usr/share/metainfo/corvala.metainfo.xml /usr/share/icons/hicolor/256x256/apps/corvala.png \
    /usr/share/corvala/Help/corvala.html; do
    grep -qx "$f" <<<"$files" || { echo "FAILED: the package lacks $f" >&2; exit 1; }
done

echo "== menu entry"
desktop=/usr/share/applications/corvala.desktop
name=$(sed -n 's/^Name=//p' "$desktop" | head -n1)
generic=$(sed -n 's/^GenericName=//p' "$desktop" | head -n1)
icon=$(sed -n 's/^Icon=//p' "$desktop" | head -n1)
font=$(fc-match -f '%{file}' 'WenQuanYi Micro Hei')
convert -size 560x160 xc:'#2b2b2b' \
    \( "/usr/share/icons/hicolor/128x128/apps/$icon.png" \) -geometry +16+16 -composite \
    -font "$font" -fill white -pointsize 30 -annotate +164+70 "$name" \
    -fill '#bbbbbb' -pointsize 20 -annotate +164+110 "$generic — $(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")" \
    "$shots/00-menu-entry.png"
for size in 16 32 48 64; do
    cp "/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png" "$shots/icon-$size.png"
done

echo "== sample draw with the installed program"
# The draw check runs the program from a folder; an installed copy is run
# from /usr/bin with its data in the user's folder.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/run" "$work/home"
ln -s /usr/bin/corvala "$work/run/corvala"
"$here/xvfb-draw-check.sh" --installed "$work" "$shots"
user="$work/home/.local/share/corvala"
[[ -d "$user/Media" && -f "$user/Data/Corvadata.db" ]] || {
    echo "FAILED: the installed program did not use $user" >&2
    exit 1
}
[[ ! -e /usr/share/corvala/Data && ! -e /usr/bin/Data ]] || { echo "FAILED: the program wrote below /usr" >&2; exit 1; }

echo "== remove"
$SUDO apt-get remove -y --purge corvala
left=$(while read -r f; do if [[ -e "$f" && ! -d "$f" ]]; then echo "$f"; fi; done <<<"$files")
[[ -z "$left" ]] || { echo "FAILED: left behind after removal:" >&2; echo "$left" >&2; exit 1; }
[[ ! -e /usr/share/corvala ]] || { echo "FAILED: /usr/share/corvala is left behind" >&2; exit 1; }
echo "The package installs, draws and removes cleanly; screenshots in $shots"
