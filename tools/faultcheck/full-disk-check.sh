#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs corvala-cli's reading and writing commands on a program folder whose
# disk is full (a small tmpfs filled up) and checks that each fails with a
# non-zero exit and says "磁盘空间不足", never "disk I/O error" alone or
# "Unknown error". Needs root for the mount; run by hand:
#   sudo tools/faultcheck/full-disk-check.sh BUILD_DIR
set -euo pipefail
build=$(realpath "${1:?usage: $0 BUILD_DIR}")
cli="$build/run/corvala-cli"
[ -x "$cli" ] || { echo "no corvala-cli in $build/run" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "needs root (mounts a tmpfs)" >&2; exit 2; }
work=$(mktemp -d)
disk="$work/disk"
mkdir -p "$disk"
mount -t tmpfs -o size=24m tmpfs "$disk"
trap 'umount "$disk" 2>/dev/null; rm -rf "$work"' EXIT

app="$disk/app"
"$cli" init "$app" --sample-data >/dev/null
"$cli" draw "$app" --prize 2 --rounds 1 >/dev/null
head -c 20000 /dev/zero >"$work/big.bin"
"$cli" pack create "$work/big.xpz" "$work" big.bin
# No -shm or -wal beside the database: a reader has to make them.
rm -f "$app/Data/Corvadata.db-shm" "$app/Data/Corvadata.db-wal"
dd if=/dev/zero of="$disk/filler" bs=64k 2>/dev/null || true

failed=0
check() { # name, command...
    local name=$1
    shift
    local err rc=0
    err=$("$@" 2>&1 >/dev/null) || rc=$?
    if [ "$rc" -eq 0 ]; then
        echo "FAILED: $name exited 0 on a full disk" >&2
        failed=1
    elif ! grep -q "磁盘空间不足" <<<"$err"; then
        echo "FAILED: $name: $err" >&2
        failed=1
    else
        echo "ok: $name: $(head -n1 <<<"$err")"
    fi
}
check lists "$cli" lists "$app"
check "db info" "$cli" db info "$app"
check verify "$cli" verify "$app"
check draw "$cli" draw "$app" --prize 1 --rounds 1
check "pack extract" "$cli" pack extract "$work/big.xpz" "$app"
exit "$failed"
