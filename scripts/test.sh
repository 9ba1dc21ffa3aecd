#!/bin/sh
# Builds and runs every test: the native debug build, the clang AddressSanitizer/UBSan build with the
# fuzz targets, and the Windows build of the Qt-free parts under Wine.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh

jobs=$(nproc)
# Let builds in different checkouts of the project share the compiler cache.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
for preset in debug asan mingw; do
    echo "=== $preset ==="
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs"
done
echo "=== all presets passed ==="
