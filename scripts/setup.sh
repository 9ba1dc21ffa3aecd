#!/bin/sh
# Installs every Debian package the project needs to build, run and test. Safe to run again.
set -eu

packages="
    build-essential cmake ninja-build ccache pkg-config git
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-l10n-tools qt6-translations-l10n
    qcoro-qt6-dev nlohmann-json3-dev libboost-dev qtkeychain-qt6-dev libicu-dev
    doctest-dev libgtest-dev libbenchmark-dev
    clang libclang-rt-14-dev
    g++-mingw-w64-x86-64-posix wine wine64
    gnome-keyring dbus dbus-x11 libsecret-tools
    python3 procps
    fonts-inter
    chromium
"

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi

missing=""
for package in $packages; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    case "$status" in
        *"install ok installed"*) ;;
        *) missing="$missing $package" ;;
    esac
done

if [ -n "$missing" ]; then
    echo "setup: installing$missing"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
else
    echo "setup: all packages present"
fi
