#!/bin/sh
# Fails, and shows where, when a tracked C++ file is not laid out as .clang-format says.
# `cmake --build --preset debug --target format` lays them out.
#
#   scripts/check-format.sh            # every tracked .cpp and .h file
#   scripts/check-format.sh FILE...    # just these
set -eu
cd "$(dirname "$0")/.."
clang_format=${CLANG_FORMAT:-clang-format}
if [ "$#" -gt 0 ]; then
    "$clang_format" --dry-run -Werror "$@"
else
    git ls-files -z -- '*.cpp' '*.h' | xargs -0 "$clang_format" --dry-run -Werror
fi
echo "check-format: every file as .clang-format says"
