#!/bin/sh
# Runs the plug-in host test under Wine set to Windows 7, 8 and 10 and checks the version the plug-in
# reports each time. Usage: windows_versions_test.sh <test.exe> <wine command...>
# The version is a setting of the whole Wine prefix; whatever stood there before is restored on every exit.
set -u
test_exe=$1
shift

key='HKCU\Software\Wine'
previous=$("$@" reg query "$key" /v Version 2>/dev/null | tr -d '\r' | awk '$1 == "Version" { print $3 }')

restore() {
    if [ -n "$previous" ]; then
        "$@" reg add "$key" /v Version /d "$previous" /f >/dev/null 2>&1
    else
        "$@" reg delete "$key" /v Version /f >/dev/null 2>&1
    fi
}
trap 'restore "$@"' EXIT
trap 'exit 1' INT TERM

status=0
for row in "win7:Windows 7" "win8:Windows 8" "win10:Windows 10+"; do
    version=${row%%:*}
    expected=${row#*:}
    if ! "$@" reg add "$key" /v Version /d "$version" /f >/dev/null 2>&1; then
        echo "cannot set the Wine version to $version"
        exit 1
    fi
    echo "== Wine as $version, expecting \"$expected\""
    if ! KX_EXPECTED_PLATFORM_VERSION="$expected" "$@" "$test_exe" --test-case='*version family*'; then
        status=1
    fi
done
exit $status
