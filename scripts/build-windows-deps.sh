#!/bin/sh
# Builds the libraries of the Windows program from Debian's source packages, for 64-bit Windows with
# MinGW-w64 (posix threads): Qt (qtbase: Core, Gui, Widgets, Network, Concurrent, Test), QCoro (Core,
# Network), QtKeychain (Windows Credential Manager) and ICU (only the data the plural rules read).
#
# They land in a prefix below a fixed folder, named after the source versions and this script's hash,
# and are built only when that prefix is not complete yet. The path is fixed because Qt's installed
# CMake files hold it.
#
#   scripts/build-windows-deps.sh                 build when needed; prints the prefix
#   scripts/build-windows-deps.sh --print-prefix  only print where the prefix is (or will be)
#
# KX_WINDOWS_DEPS_ROOT moves the fixed folder (default /var/cache/kx_storeapp/windows-deps);
# KX_WINDOWS_DEPS_JOBS sets the build's parallel jobs (default: the number of CPUs).
set -eu

qtbase_version=6.4.2+dfsg-10
qcoro_version=0.8.0-1
qtkeychain_version=0.13.2-5
icu_version=72.1-3+deb12u1
icu_major=72

script="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
root=${KX_WINDOWS_DEPS_ROOT:-/var/cache/kx_storeapp/windows-deps}
hash=$(sha256sum "$script" | cut -c1-12)
key="qtbase-${qtbase_version}_qcoro-${qcoro_version}_qtkeychain-${qtkeychain_version}_icu-${icu_version}_${hash}"
prefix="$root/$key"

if [ "${1:-}" = "--print-prefix" ]; then
    echo "$prefix"
    exit 0
fi

say() { echo "build-windows-deps: $*" >&2; }

if [ -f "$prefix/.complete" ]; then
    say "using $prefix"
    echo "$prefix"
    exit 0
fi

jobs=${KX_WINDOWS_DEPS_JOBS:-$(nproc)}
sources="$root/sources"
mkdir -p "$sources"

# One build at a time per prefix: a second caller waits and then finds it complete.
exec 9>"$root/.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
    say "using $prefix (built meanwhile)"
    echo "$prefix"
    exit 0
fi

# The build trees take well over a gigabyte and are not needed once the prefix is installed.
work=$(mktemp -d "${TMPDIR:-/var/tmp}/kx-windows-deps.XXXXXX")
# A failed build keeps its logs beside the prefix.
trap 'status=$?; if [ $status -ne 0 ]; then mkdir -p "$root/failed-logs" && cp "$work"/*.log "$root/failed-logs/" 2>/dev/null; say "failed; logs in $root/failed-logs"; fi; rm -rf "$work"' EXIT
rm -rf "$prefix"
mkdir -p "$prefix"
start=$(date +%s)
say "building into $prefix with $jobs jobs (work folder $work)"

# Source packages: fetched once into the cache, unpacked with Debian's patches applied.
cd "$sources"
for package in qt6-base=$qtbase_version qcoro=$qcoro_version qtkeychain=$qtkeychain_version icu=$icu_version; do
    name=${package%%=*}
    version=${package#*=}
    if [ ! -f "${name}_${version}.dsc" ]; then
        # apt drops its privileges for downloads; the cache folder may belong to root.
        apt-get source --download-only -o APT::Sandbox::User=root "$package" >&2
    fi
    dpkg-source --no-check -x "${name}_${version}.dsc" "$work/$name" >/dev/null
done
cd "$work"

# The toolchain file stays in the prefix: Qt's installed qt.toolchain.cmake chains to it.
toolchain="$prefix/share/kx-mingw-w64-x86_64.cmake"
mkdir -p "$prefix/share"
cat >"$toolchain" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_STRIP x86_64-w64-mingw32-strip)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 "$prefix")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF

launcher=""
if command -v ccache >/dev/null; then
    launcher="-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
fi

# Qt: only what the program and its tests use. Debian's +dfsg tarball has no wintab, so no tablet
# events; without Direct2D, DirectWrite 3 must go too or qwindows.dll misses its font database; the
# bundled freetype gives the offscreen platform plug-in that the tests run on.
say "qtbase"
# shellcheck disable=SC2086
cmake -G Ninja -S qt6-base -B build-qtbase $launcher \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_schannel=ON -DFEATURE_openssl=OFF \
    -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF -DINPUT_opengl=no \
    -DFEATURE_icu=OFF -DFEATURE_zstd=OFF -DFEATURE_brotli=OFF -DFEATURE_pkg_config=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF \
    -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF \
    -DFEATURE_system_jpeg=OFF -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF \
    -DFEATURE_system_md4c=OFF >build-qtbase.log
cmake --build build-qtbase -j "$jobs" >>build-qtbase.log
cmake --install build-qtbase --strip >>build-qtbase.log

say "qcoro"
# shellcheck disable=SC2086
cmake -G Ninja -S qcoro -B build-qcoro $launcher \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DUSE_QT_VERSION=6 -DBUILD_TESTING=OFF -DQCORO_BUILD_EXAMPLES=OFF \
    -DQCORO_WITH_QTDBUS=OFF -DQCORO_WITH_QTNETWORK=ON -DQCORO_WITH_QTWEBSOCKETS=OFF \
    -DQCORO_WITH_QTQUICK=OFF -DQCORO_WITH_QML=OFF >build-qcoro.log
cmake --build build-qcoro -j "$jobs" >>build-qcoro.log
cmake --install build-qcoro --strip >>build-qcoro.log

say "qtkeychain"
# shellcheck disable=SC2086
cmake -G Ninja -S qtkeychain -B build-qtkeychain $launcher \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DBUILD_WITH_QT6=ON -DUSE_CREDENTIAL_STORE=ON -DBUILD_TRANSLATIONS=OFF \
    -DBUILD_TEST_APPLICATION=OFF >build-qtkeychain.log
cmake --build build-qtkeychain -j "$jobs" >>build-qtkeychain.log
cmake --install build-qtkeychain --strip >>build-qtkeychain.log

# ICU: a native build provides the data tools; the cross build packs the data into icudt72.dll. Only
# the items the plural rules read stay in the data file (about 0.5 MB instead of 31 MB); the build
# takes the file by its name icudt72l.dat.
say "icu"
icu_src="$work/icu/source"
mkdir -p build-icu-native build-icu
(cd build-icu-native && "$icu_src/configure" --disable-tests --disable-samples --disable-extras \
    --disable-layoutex >"$work/build-icu-native.log" && make -j "$jobs" >>"$work/build-icu-native.log")
data="$icu_src/data/in/icudt${icu_major}l.dat"
keep="plurals.res pluralRanges.res res_index.res root.res pool.res icuver.res icustd.res
      likelySubtags.res metadata.res cnvalias.icu"
icupkg() { LD_LIBRARY_PATH="$work/build-icu-native/lib" "$work/build-icu-native/bin/icupkg" "$@"; }
icupkg -l "$data" | sed "s,^icudt${icu_major}l/,," >icu-items.txt
for item in $keep; do
    grep -qx "$item" icu-items.txt || { say "ICU data has no $item"; exit 1; }
done
printf '%s\n' $keep >icu-keep.txt
grep -vxF -f icu-keep.txt icu-items.txt >icu-remove.txt
icupkg -r icu-remove.txt "$data" >/dev/null
(cd build-icu && "$icu_src/configure" --host=x86_64-w64-mingw32 \
    CC=x86_64-w64-mingw32-gcc-posix CXX=x86_64-w64-mingw32-g++-posix \
    --with-cross-build="$work/build-icu-native" --with-data-packaging=library --prefix="$prefix" \
    --disable-tools --disable-tests --disable-samples --disable-extras --disable-layoutex \
    >"$work/build-icu.log" && make -j "$jobs" >>"$work/build-icu.log" && make install >>"$work/build-icu.log")
x86_64-w64-mingw32-strip --strip-unneeded "$prefix"/bin/icu*.dll

# The host's Boost headers (header-only) without the rest of /usr/include.
mkdir -p "$prefix/include"
ln -sfn /usr/include/boost "$prefix/include/boost"

cat >"$prefix/.complete" <<EOF
built $(date -u +%Y-%m-%dT%H:%M:%SZ) in $(($(date +%s) - start)) s with $jobs jobs
qt6-base $qtbase_version, qcoro $qcoro_version, qtkeychain $qtkeychain_version, icu $icu_version
EOF
say "done in $(($(date +%s) - start)) s"
echo "$prefix"
