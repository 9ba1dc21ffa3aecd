#!/bin/sh
# The benchmark suite in one command: installs wrk and nginx when missing, builds the release preset and
# prints the table of HTTP, start-up, memory, idle and storage figures with their goals.
# Options go to bench/http_bench.py (for example --rounds 1 --seconds 3 --idle-seconds 5 for a quick look).
set -eu
cd "$(dirname "$0")/.."

./scripts/setup.sh
missing=""
command -v wrk >/dev/null 2>&1 || missing="$missing wrk"
command -v nginx >/dev/null 2>&1 || [ -x /usr/sbin/nginx ] || missing="$missing nginx-light"
if [ -n "$missing" ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "bench: installing$missing"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
fi
export PATH="$PATH:/usr/sbin"

cmake --preset release
cmake --build --preset release -j "${BENCH_BUILD_JOBS:-2}" --target kx_storeapp easyzvt_standin storage_bench transaction_status_bench dashboard_bench easyzvt_page_bench bench_make_transactions
exec python3 bench/http_bench.py --build-dir build/release "$@"
