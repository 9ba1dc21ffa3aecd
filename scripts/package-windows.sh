#!/bin/sh
# Makes the Windows program folder and its installer from the windows build:
#   build/windows/package/kx_storeapp/                       the program folder
#   build/windows/package/kx_storeapp-<version>-setup.exe    the installer (NSIS; per user, no admin rights)
# Usage: scripts/package-windows.sh [build folder]    (after cmake --build --preset windows)
set -eu
cd "$(dirname "$0")/.."
build=$(cd "${1:-build/windows}" && pwd)
deps=$(sh scripts/build-windows-deps.sh --print-prefix)
out="$build/package"
folder="$out/kx_storeapp"
objdump=x86_64-w64-mingw32-objdump
version=$(sed -n 's/.*number = "\(.*\)";/\1/p' "$build/kx_storeapp/generated/AppVersion.h")
label=$(sed -n 's/.*text = "\(.*\)";/\1/p' "$build/kx_storeapp/generated/AppVersion.h")

# Where the DLLs that the program and its plug-ins import are found: Qt, QtKeychain and ICU from the
# libraries' prefix, the C++ runtime from MinGW. Windows' own DLLs are found in none of them.
search="$deps/bin"
for dll in libstdc++-6.dll libwinpthread-1.dll; do
    search="$search $(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=$dll)")"
done

rm -rf "$out"
mkdir -p "$folder"

# Copies a program or DLL and, into the program folder, every DLL it needs that is not there yet.
copy_with_imports() {
    cp "$1" "$2/"
    for dll in $($objdump -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p'); do
        [ -f "$folder/$dll" ] && continue
        for dir in $search; do
            if [ -f "$dir/$dll" ]; then
                copy_with_imports "$dir/$dll" "$folder"
                break
            fi
        done
    done
}

copy_with_imports "$build/kx_storeapp/kx_storeapp.exe" "$folder"
copy_with_imports "$build/kx_storeapp/kx_easyzvt_plugin.dll" "$folder"
# Qt's plug-ins: the Windows platform (required), TLS for HTTPS, the native style.
for plugin in platforms/qwindows.dll tls/qschannelbackend.dll styles/qwindowsvistastyle.dll; do
    mkdir -p "$folder/$(dirname $plugin)"
    copy_with_imports "$deps/plugins/$plugin" "$folder/$(dirname $plugin)"
done
# Debugging symbols stay in the build.
find "$folder" \( -name '*.dll' -o -name '*.exe' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
# Qt's own texts in the window's languages.
mkdir -p "$folder/translations"
cp "$build"/kx_storeapp/translations/qtbase_*.qm "$folder/translations/"
# Inter, the window's font (Windows does not have it), with its licence.
mkdir -p "$folder/fonts"
for weight in Regular Medium SemiBold Bold; do
    cp "/usr/share/fonts/opentype/inter/Inter-$weight.otf" "$folder/fonts/"
done
cp /usr/share/doc/fonts-inter/copyright "$folder/fonts/Inter-LICENSE.txt"

installer="$out/kx_storeapp-$version-setup.exe"
makensis -V2 -INPUTCHARSET UTF8 -DSOURCE="$folder" -DOUTFILE="$installer" -DVERSION="$version" \
    -DVERSION_LABEL="$label" -DICON="$build/kx_storeapp/windows/kx_storeapp.ico" \
    packaging/windows/kx_storeapp.nsi >&2
echo "$installer"
