#!/usr/bin/env bash
# Lists made-up folders of growing size from a local pyftpdlib server as the
# FTP window does and prints the time and peak memory for each; goal: 300,000
# entries in a few seconds and under 100 MB.
#
#   bench/ftp/listing_size.sh                  # builds build-bench if needed
#   SIZES="30000 300000 1000000" BUILD_DIR=... bench/ftp/listing_size.sh
set -euo pipefail

here="$(cd "$(dirname "$0")/../.." && pwd)"
build="${BUILD_DIR:-$here/build-bench}"
sizes="${SIZES:-30000 300000}"
python=/usr/bin/python3

if [ ! -x "$build/bench/ftp/ftp_listing_bench" ]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPAGELORN_BENCH=ON \
          -DPAGELORN_CORE_ONLY=ON -DPAGELORN_TESTS=OFF >/dev/null
    cmake --build "$build" --target ftp_listing_bench
fi
tool="$build/bench/ftp/ftp_listing_bench"

work="$(mktemp -d)"
server_pid=""
cleanup() {
    if [ -n "$server_pid" ]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

export PAGELORN_BENCH_PASSWORD="bench-$RANDOM-$RANDOM"
for size in $sizes; do
    mkdir -p "$work/root$size"
    "$python" "$here/tests/tools/ftp_server.py" --root "$work/root$size" --user tester \
        --password "$PAGELORN_BENCH_PASSWORD" --many "$size" >"$work/server.out" 2>"$work/server.err" &
    server_pid=$!
    for _ in $(seq 100); do
        grep -q '^PORT ' "$work/server.out" 2>/dev/null && break
        sleep 0.1
    done
    port=$(awk '/^PORT /{print $2}' "$work/server.out")
    [ -n "$port" ] || { cat "$work/server.err"; exit 1; }
    printf '%8d entries: ' "$size"
    "$tool" "$port" many
    kill "$server_pid"
    wait "$server_pid" 2>/dev/null || true
    server_pid=""
done
