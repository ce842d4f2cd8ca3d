#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Rebuilds openssl_settings.ini from openssl_settings.txt with OpenSSL's DES,
# independently of corvala's own cipher: each plain line is converted to GBK,
# padded with zero bytes to a multiple of 8, enciphered with DES-ECB under the
# first 8 bytes of the INI file key ("K4P2W8Q1" = 4B34503257385131) and
# written as upper-case hexadecimal, lines ending CRLF.
set -eu
cd "$(dirname "$0")"
key=4B34503257385131
: > openssl_settings.ini
while IFS= read -r line; do
    hex=$(printf '%s' "$line" | iconv -f UTF-8 -t GBK | xxd -p | tr -d '\n')
    while [ $(( ${#hex} % 16 )) -ne 0 ]; do hex="${hex}00"; done
    cipher=$(printf '%s' "$hex" | xxd -r -p \
        | openssl enc -des-ecb -nopad -K "$key" -provider legacy -provider default \
        | xxd -p | tr -d '\n' | tr 'a-f' 'A-F')
    printf '%s\r\n' "$cipher" >> openssl_settings.ini
done < openssl_settings.txt
