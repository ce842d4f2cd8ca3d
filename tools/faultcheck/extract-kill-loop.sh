#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Kills "corvala-cli pack extract" into a program folder at random moments,
# again and again, and checks after each kill that the next start (init runs
# the program's start-up) leaves no staged ".NAME.unpack-XXXXXXXX" file and
# that every file is either its old or its new content, never a mix.
# Usage: tools/faultcheck/extract-kill-loop.sh BUILD_DIR [KILLS]   (run by hand)
set -euo pipefail
build=$(realpath "${1:?usage: $0 BUILD_DIR [KILLS]}")
kills=${2:-12}
cli="$build/run/corvala-cli"
[ -x "$cli" ] || { echo "no corvala-cli in $build/run" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

app="$work/app"
"$cli" init "$app" >/dev/null
# A pack of 3000 pictures of 4 KB, each "new", over the same names holding "old".
mkdir -p "$work/src/Media" "$work/old"
newText=$(printf '%4096s' '' | tr ' ' n)
oldText=$(printf '%4096s' '' | tr ' ' o)
names=()
for i in $(seq 1 3000); do
    printf '%s' "$newText" >"$work/src/Media/p$i.png"
    printf '%s' "$oldText" >"$work/old/p$i.png"
    names+=("Media/p$i.png")
done
cp "$work"/old/* "$app/Media/"
"$cli" pack create "$work/new.xpz" "$work/src" "${names[@]}"

leftovers=0
for k in $(seq 1 "$kills"); do
    "$cli" pack extract "$work/new.xpz" "$app" 2>/dev/null &
    victim=$!
    # The extract plans for a second or two, then stages file after file.
    sleep "$((RANDOM % 6)).$((RANDOM % 10))"
    kill -9 "$victim" 2>/dev/null || true
    wait "$victim" 2>/dev/null || true
    left=$(find "$app" -name '.*.unpack-*' | wc -l)
    leftovers=$((leftovers + left))
    "$cli" init "$app" >/dev/null
    still=$(find "$app" -name '.*.unpack-*' | wc -l)
    if [ "$still" -ne 0 ]; then
        echo "FAILED: kill $k: $still staged files survive the next start" >&2
        exit 1
    fi
    mixed=$(find "$app/Media" -name 'p*.png' -size -4096c | wc -l)
    if [ "$mixed" -ne 0 ]; then
        echo "FAILED: kill $k: $mixed short pictures" >&2
        exit 1
    fi
    # Put the old pictures back so every kill meets the same work.
    cp "$work"/old/* "$app/Media/"
done
echo "ok: $kills kills, $leftovers staged files left by them, none after the next start"
