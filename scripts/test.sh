#!/bin/sh
# Builds and runs every test: the native debug build, the clang AddressSanitizer/UBSan build with the
# fuzz targets, and the whole program for Windows under Wine (its libraries are built from Debian's
# sources on the first run, about 13 minutes on two CPUs, and reused from their cache afterwards).
# Before them the layout check, and after the clang build the clang-tidy check, both held at zero.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh

# The layout rules first: they take seconds and say exactly which file breaks them.
./scripts/check-format.sh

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
    if [ "$preset" = asan ]; then
        # clang's tree is the one clang-tidy reads; units that passed before are not read again.
        ./scripts/check-tidy.sh build/asan
    fi
    ctest --preset "$preset" -j "$test_jobs"
done
echo "=== all presets passed ==="
