#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes sure a CUPS scheduler runs and has the PDF queue "CorvalaPDF"
# (Debian's cups-pdf), so the print tests can print through a real queue.
# Idempotent; needs root to start cupsd or add the queue. Prints where the
# queue writes its files. Exits non-zero, saying why, when it cannot.
set -euo pipefail

queue=CorvalaPDF
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd

if ! command -v cupsd >/dev/null || [[ ! -f $ppd ]]; then
    echo "cups-pdf-queue: cups or printer-driver-cups-pdf is not installed" >&2
    exit 1
fi

if ! lpstat -r 2>/dev/null | grep -q "is running"; then
    if [[ $(id -u) -ne 0 ]]; then
        echo "cups-pdf-queue: the CUPS scheduler is not running and only root can start it" >&2
        exit 1
    fi
    # cupsd puts itself in the background; a machine without an init system
    # (a container, CI) has nothing else that starts it.
    cupsd
    for _ in $(seq 1 50); do
        lpstat -r 2>/dev/null | grep -q "is running" && break
        sleep 0.2
    done
    if ! lpstat -r 2>/dev/null | grep -q "is running"; then
        echo "cups-pdf-queue: cupsd did not start (see /var/log/cups/error_log)" >&2
        exit 1
    fi
fi

if ! lpstat -p "$queue" >/dev/null 2>&1; then
    lpadmin -p "$queue" -E -v cups-pdf:/ -P "$ppd" -o printer-error-policy=abort-job 2>/dev/null
fi
# cups-pdf takes PostScript only. Poppler's and Ghostscript's PostScript lose
# which character a CJK glyph stands for, so the PDF at the end has no
# searchable Chinese; Cairo's keeps it.
lpadmin -p "$queue" -o pdftops-renderer-default=pdftocairo
cupsenable "$queue" 2>/dev/null || true
cupsaccept "$queue" 2>/dev/null || true
lpstat -p "$queue"
