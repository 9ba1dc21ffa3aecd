#!/bin/sh
# clang-tidy with the checked-in .clang-tidy over the project's own C++ files, held at zero findings:
# any finding fails. Needs a built tree with compile_commands.json (the generated headers must exist).
# A translation unit that passed is not checked again while what clang-tidy would see of it is the same
# (scripts/tidy_changed.py; the keys live in KX_TIDY_CACHE).
#
#   scripts/check-tidy.sh [BUILD_DIR]      # default build/asan, which clang compiles
set -eu
cd "$(dirname "$0")/.."
build=${1:-build/asan}
jobs=${KX_TIDY_JOBS:-$(nproc)}
cache=${KX_TIDY_CACHE:-/var/cache/kx_storeapp/tidy-passed}
if [ ! -f "$build/compile_commands.json" ]; then
    echo "check-tidy: no $build/compile_commands.json; configure and build that preset first" >&2
    exit 2
fi
if ! mkdir -p "$cache" 2>/dev/null || [ ! -w "$cache" ]; then
    cache="$build/tidy-passed"
fi
python3 scripts/tidy_changed.py "$build" "$cache" "$jobs"
echo "check-tidy: no findings"
