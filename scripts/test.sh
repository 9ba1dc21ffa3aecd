#!/bin/sh
# Builds and runs every test: the native debug build, the clang AddressSanitizer/UBSan build with the
# fuzz targets, and the whole program for Windows under Wine (its libraries are built from Debian's
# sources on the first run, about 13 minutes on two CPUs, and reused from their cache afterwards).
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh

jobs=$(nproc)
# Let builds in different checkouts of the project share the compiler cache.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
for preset in debug asan windows; do
    echo "=== $preset ==="
    test_jobs=$jobs
    if [ "$preset" = windows ]; then
        ./scripts/build-windows-deps.sh >/dev/null
        # Each Wine test brings its own wineserver and Wine's services: more than four at once make
        # Wine's start-up, not the tests, the measure of their time-outs.
        test_jobs=$((jobs < 4 ? jobs : 4))
    fi
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$test_jobs"
done
echo "=== all presets passed ==="
