#!/bin/sh
# Creates the Wine prefix of the cross build's tests and waits until Wine has finished with it.
# The tests' own prefixes, copies of this one, are made afresh by each run.
# Usage: wine_prefix_setup.sh <prefix> <folder of the tests' prefixes> <wine command…>
set -eu
prefix=$1
tests=$2
shift 2
unset KX_WINE_TEST
# Made afresh: the tests' prefixes are copies of it, and nothing of an earlier run may be in them.
rm -rf "$tests" "$prefix"
"$@" wineboot --init
WINEPREFIX="$prefix" wineserver --wait
test -f "$prefix/system.reg"
# Wine links the user's Documents, Desktop and the like to the host's folders of the same kind: the
# programs under test must not write into the real home, so each becomes a folder of the prefix.
for link in "$prefix"/drive_c/users/*/*; do
    if [ -L "$link" ]; then
        rm "$link"
        mkdir "$link"
    fi
done
# Windows 10, as at the tills (Wine otherwise reports build 7601).
"$@" reg add 'HKCU\Software\Wine' /v Version /d win10 /f >/dev/null
WINEPREFIX="$prefix" wineserver --wait
