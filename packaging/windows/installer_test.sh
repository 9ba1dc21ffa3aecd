#!/bin/sh
# The installer under Wine: a silent install that starts nothing, the installed program answering
# server_status (and writing its autostart entry) with its window on the X display, and a silent
# uninstall that leaves none of the program behind. Runs on an X display (xvfb-run): the installed
# program has Qt's Windows platform only, which needs one under Wine. With KX_SCREENSHOT set to a .png
# path, the screen is saved there while the program runs, with a few stored payments in the list (needs
# xwd and netpbm; a fresh prefix, as the install check wants one the program has never run in).
# Usage: installer_test.sh <installer.exe> <wine-run launcher>
set -u
[ -n "${DISPLAY:-}" ] || { echo "installer_test: no X display (run it under xvfb-run)"; exit 1; }
installer=$1
wine=$2
prefix=$("$wine" --prefix)
fail() {
    echo "installer_test: $*"
    WINEPREFIX="$prefix" wineserver -k 2>/dev/null
    exit 1
}
settle() { WINEPREFIX="$prefix" timeout 120 wineserver -w || fail "Wine did not settle: $1"; }

"$wine" "$installer" /S || fail "the installer failed"
settle "after the install (did the installer start the program?)"
home=""
for dir in "$prefix"/drive_c/users/*; do
    [ "$(basename "$dir")" = Public ] || home=$dir
done
program="$home/AppData/Local/Programs/kx_storeapp"
shortcut="$home/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tallowmere Store App.lnk"
logs="$home/AppData/Roaming/kx_storeapp/logs"
for file in kx_storeapp.exe uninstall.exe Qt6Core.dll platforms/qwindows.dll tls/qschannelbackend.dll \
    icudt72.dll fonts/Inter-Regular.otf fonts/Inter-LICENSE.txt translations/qtbase_de.qm; do
    [ -f "$program/$file" ] || fail "not installed: $file"
done
[ -f "$shortcut" ] || fail "no Start-menu entry"
[ ! -e "$logs" ] || fail "the installer started the program"
"$wine" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\kx_storeapp' >/dev/null 2>&1 ||
    fail "no uninstall entry"

# The installed program, on a free port.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
mkdir -p "$home/AppData/Local/kx_storeapp"
printf '{"http_port": %s}\n' "$port" >"$home/AppData/Local/kx_storeapp/preferences.json"
if [ -n "${KX_SCREENSHOT:-}" ]; then
    # A few stored payments, so that the picture shows the list's rows in the bundled font too.
    mkdir -p "$home/Documents"
    cp "$(dirname "$0")/screenshot_transactions.json" "$home/Documents/transactions.json"
fi
"$wine" "$program/kx_storeapp.exe" >/dev/null 2>&1 &
app=$!
answer=""
for _ in $(seq 1 120); do
    answer=$(python3 - "$port" <<'PY' 2>/dev/null
import sys, urllib.request
request = urllib.request.Request("http://127.0.0.1:%s/x/server_status" % sys.argv[1], data=b"{}", method="POST")
print(urllib.request.urlopen(request, timeout=2).read().decode())
PY
    ) && [ "$answer" = "server ok" ] && break
    sleep 0.5
done
[ "$answer" = "server ok" ] || fail "the installed program does not answer server_status (got '$answer')"
echo "installer_test: the installed program answers: $answer"
if [ -n "${KX_SCREENSHOT:-}" ]; then
    sleep 3 # the window's first frames
    xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$KX_SCREENSHOT" || fail "no screenshot"
fi
run=$("$wine" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Run' /v kx_storeapp 2>/dev/null | tr -d '\r')
case "$run" in
    *kx_storeapp.exe*) ;;
    *) fail "the program wrote no autostart entry: $run" ;;
esac
kill "$app" 2>/dev/null
WINEPREFIX="$prefix" wineserver -k 2>/dev/null
wait "$app" 2>/dev/null

"$wine" "$program/uninstall.exe" /S || fail "the uninstaller failed"
settle "after the uninstall"
[ ! -e "$program" ] || fail "left behind: $(find "$program" | head -5)"
[ ! -e "$shortcut" ] || fail "left behind: the Start-menu entry"
! "$wine" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\kx_storeapp' >/dev/null 2>&1 ||
    fail "left behind: the uninstall entry"
! "$wine" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Run' /v kx_storeapp >/dev/null 2>&1 ||
    fail "left behind: the autostart entry"
echo "installer_test: installed, answered, uninstalled without a trace"
