#!/usr/bin/env bash
# Starts cadsim under Wine with the sample sheets, drives it with cadsim_probe the way
# Sheetmosaic does and checks the answers, the exported DXF and the log.
#   tools/cadsim/smoke.sh [WINDOWS_BUILD_DIR] [SCREENSHOT.png]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(cd "${1:-$here/../../build/win}" && pwd)"
shot="${2:-}"
work="$(mktemp -d /tmp/cadsim-smoke.XXXXXX)"
export WINEPREFIX="${WINEPREFIX:-/tmp/cadsim-smoke-prefix}" WINEDEBUG=-all LANG=ja_JP.UTF-8
if [ -z "${DISPLAY:-}" ]; then
  Xvfb :93 -screen 0 1280x1024x24 >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=:93
fi
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
[ -d "$WINEPREFIX" ] || wineboot -i >/dev/null 2>&1

winpath() { echo "Z:${1//\//\\}"; }
log="$work/log.jsonl"
(cd "$work" && wine "$build/cadsim.exe" --log "$(winpath "$log")" "$(winpath "$here/samples")" >/dev/null 2>&1 &)
for _ in $(seq 1 120); do grep -q '"ready"' "$log" 2>/dev/null && break; sleep 1; done
grep -q '"zorder_ok":true' "$log" || { echo "FAIL: not ready or wrong z-order"; exit 1; }

probe() { wine "$build/cadsim_probe.exe" "$@"; }
fail=0
check() { if echo "$2" | grep -qF -- "$3"; then echo "ok   $1"; else echo "FAIL $1: wanted '$3' in: $2"; fail=1; fi; }

check "frame and view" "$(probe locate)" "AutoCAD 2015 - [S-101.dwg]"
probe send 1 "'SETVAR LIMMAX\\r"
check "writable variable on the prompt" "$(probe read)" "<420.0000,297.0000>"
probe send 1 '\x03'
probe send 1 "'SETVAR SCREENSIZE\\r"
check "read-only variable in the history" "$(probe read)" "(読み込み専用)"
probe send 1 '\x03'
probe send 1 '\x03ZOOM 420.0000,297.0000\r0.0000,0.0000\r'
probe send 1 '\x03ZOOM 0.187X\r'
sleep 0.6
[ -n "$shot" ] && import -window root "$shot"
probe send 1 '\x03ZOOM PRE\r'
dxf="$work/out put.dxf"
probe send 1 '\x03FILEDIA 0\r'
probe send 1 "DXFOUT\\r$(winpath "$dxf")\\rV 2004 16\\r"
probe send 1 "'FILEDIA 1\\r"
sleep 0.5
check "DXF written" "$(tr -d '\r' < "$dxf" | tr '\n' '|')" "|INSERT|"
check "66 before the block name" "$(tr -d '\r' < "$dxf" | tr '\n' '|')" "| 66|     1|  2|TITLE|"
check "log: copy-data" "$(cat "$log")" '"text":"\u0003ZOOM 0.187X\r"'
check "log: posted WM_NULL" "$(cat "$log")" '"event":"null"'
check "log: DXF" "$(cat "$log")" '"event":"dxfout"'
rm -rf "$work"
exit $fail
