#!/bin/sh
# The display scale as the system reports it: LogPixels 96, 120 and 144 must give 1.0,
# 1.25 and 1.5. Each value is set in a Wine prefix made for this test (a linked copy of
# the build's prefix with registry files of its own), so no other test sees it.
# Usage: display_scale_prefix_test.sh BUILD_PREFIX WORK_DIR PREFS_CHILD_EXE
set -u
base=$1
work=$2/display-scale-prefix
child=$3
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

rm -rf "$work"
mkdir -p "$work"
# Hard links make the copy cheap; the registry files are copied for real, because the
# test changes them.
cp -al "$base/." "$work/" || exit 1
rm -f "$work/wineserver"
for f in system.reg user.reg userdef.reg; do
  cp --remove-destination "$base/$f" "$work/$f" || exit 1
done
export WINEPREFIX="$work" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap '"$wineserver" -k 2>/dev/null; rm -rf "$work"' EXIT

status=0
for case in 96:1.00 120:1.25 144:1.50; do
  dpi=${case%%:*}
  expected=${case#*:}
  "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  got=$("$wine" "$child" print-dpi-scale 2>/dev/null | tr -d '\r')
  if [ "$got" = "$expected" ]; then
    echo "LogPixels $dpi: scale $got"
  else
    echo "LogPixels $dpi: scale '$got', expected $expected"
    status=1
  fi
done
exit $status
