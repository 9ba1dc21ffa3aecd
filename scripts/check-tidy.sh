#!/bin/sh
# clang-tidy with the checked-in .clang-tidy over the project's own C++ files, held at zero findings:
# any finding fails. Needs a built tree with compile_commands.json (the generated headers must exist).
#
#   scripts/check-tidy.sh [BUILD_DIR]      # default build/asan, which clang compiles
set -eu
cd "$(dirname "$0")/.."
build=${1:-build/asan}
jobs=${KX_TIDY_JOBS:-$(nproc)}
root=$(pwd)
if [ ! -f "$build/compile_commands.json" ]; then
    echo "check-tidy: no $build/compile_commands.json; configure and build that preset first" >&2
    exit 2
fi
run_clang_tidy=$(command -v run-clang-tidy || command -v run-clang-tidy-14)
# Sources of this checkout only, not the build tree's generated ones; headers of this checkout too.
own="$root/(kx_|kxstore_common|tests|tools|bench)"
if ! "$run_clang_tidy" -quiet -p "$build" -j "$jobs" -header-filter="$own" \
        -extra-arg=-Wno-unknown-warning-option "$own" > "$build/clang-tidy.log" 2>&1; then
    # run-clang-tidy colours its output whether or not it goes to a terminal.
    sed 's/\x1b\[[0-9;]*m//g' "$build/clang-tidy.log" | grep -E "^/.*(warning|error):" | sort -u >&2 ||
        cat "$build/clang-tidy.log" >&2
    echo "check-tidy: findings above (the whole output is in $build/clang-tidy.log)" >&2
    exit 1
fi
echo "check-tidy: no findings"
