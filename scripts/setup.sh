#!/bin/sh
# Installs every Debian package the project needs to build, run and test, and makes Debian's source
# packages reachable for the Windows libraries (scripts/build-windows-deps.sh). Safe to run again.
set -eu

packages="
    build-essential cmake ninja-build ccache pkg-config git
    qt6-base-dev qt6-base-dev-tools qt6-l10n-tools qt6-translations-l10n librsvg2-bin
    qcoro-qt6-dev nlohmann-json3-dev libboost-dev qtkeychain-qt6-dev libicu-dev
    doctest-dev libgtest-dev libbenchmark-dev
    clang libclang-rt-14-dev clang-format clang-tidy
    g++-mingw-w64-x86-64-posix wine wine64 dpkg-dev icoutils nsis xvfb xauth
    gnome-keyring dbus dbus-x11 libsecret-tools
    python3 procps iproute2 util-linux
    fonts-inter
    chromium
"

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi

# The Windows libraries are built from Debian's source packages: a deb-src twin of the binary sources.
sources=/etc/apt/sources.list.d/debian.sources
twin=/etc/apt/sources.list.d/kx-debian-src.sources
update=""
if [ -f "$sources" ] && ! grep -qs '^Types:.*deb-src' "$sources" /etc/apt/sources.list.d/*.sources; then
    echo "setup: adding the deb-src twin $twin"
    sed 's/^Types: deb$/Types: deb-src/' "$sources" | $sudo tee "$twin" >/dev/null
    update=yes
fi

missing=""
for package in $packages; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    case "$status" in
        *"install ok installed"*) ;;
        *) missing="$missing $package" ;;
    esac
done

if [ -n "$update" ] && [ -z "$missing" ]; then
    $sudo apt-get update -q
fi
if [ -n "$missing" ]; then
    echo "setup: installing$missing"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
else
    echo "setup: all packages present"
fi
