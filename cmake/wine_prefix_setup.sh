#!/bin/sh
# Creates the Wine prefix of the cross build's tests and waits until Wine has finished with it.
# Usage: wine_prefix_setup.sh <prefix> <wine command…>
set -eu
prefix=$1
shift
"$@" wineboot --init
WINEPREFIX="$prefix" wineserver --wait
test -f "$prefix/system.reg"
