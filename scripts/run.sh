#!/bin/sh
# Builds the application and runs it. Without a display it runs on Qt's offscreen platform.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)" --target kx_storeapp
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
fi
exec ./build/release/kx_storeapp/kx_storeapp "$@"
