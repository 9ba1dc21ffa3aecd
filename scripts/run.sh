#!/bin/sh
# Builds the application and runs it. Without a display it runs on Qt's offscreen platform.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset release
# The stand-ins come along, so that the application can be driven without the real equipment.
cmake --build --preset release -j "$(nproc)" --target kx_storeapp easyzvt_standin cashguard_standin display_monitor
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
fi
exec ./build/release/kx_storeapp/kx_storeapp "$@"
