#!/usr/bin/env bash
# Times the FTP window's upload path against curl, both sending to a local
# pyftpdlib server on 127.0.0.1:
#   - 500 small files over one connection, against a loop of curl runs (one
#     per file); goal: at least 5 times faster;
#   - one 200 MB file, against one curl run; goal: at least 0.9 times curl's
#     speed.
# The two sides alternate; each figure is the median of RUNS runs.
#
#   bench/ftp/upload_vs_curl.sh                # builds build-bench if needed
#   RUNS=5 BUILD_DIR=... bench/ftp/upload_vs_curl.sh
set -euo pipefail

here="$(cd "$(dirname "$0")/../.." && pwd)"
build="${BUILD_DIR:-$here/build-bench}"
runs="${RUNS:-3}"
python=/usr/bin/python3

if [ ! -x "$build/bench/ftp/ftp_upload_bench" ]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPAGELORN_BENCH=ON \
          -DPAGELORN_CORE_ONLY=ON -DPAGELORN_TESTS=OFF >/dev/null
    cmake --build "$build" --target ftp_upload_bench
fi
tool="$build/bench/ftp/ftp_upload_bench"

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

mkdir -p "$work/small" "$work/large" "$work/root"
for i in $(seq -w 1 500); do
    head -c 2048 /dev/urandom >"$work/small/page$i.htm"
done
head -c $((200 * 1024 * 1024)) /dev/urandom >"$work/large/movie.bin"

# A password made up for this run only; it reaches curl through its standard
# input, never the command line or a file.
export PAGELORN_BENCH_PASSWORD="bench-$RANDOM-$RANDOM"
"$python" "$here/tests/tools/ftp_server.py" --root "$work/root" --user tester \
    --password "$PAGELORN_BENCH_PASSWORD" >"$work/server.out" 2>"$work/server.err" &
server_pid=$!
for _ in $(seq 100); do
    grep -q '^PORT ' "$work/server.out" 2>/dev/null && break
    sleep 0.1
done
port=$(awk '/^PORT /{print $2}' "$work/server.out")
[ -n "$port" ] || { cat "$work/server.err"; exit 1; }

curl_config() { printf 'user = "tester:%s"\nsilent\nshow-error\n' "$PAGELORN_BENCH_PASSWORD"; }

pagelorn_small() { "$tool" "$port" "$work"/small/*; }
curl_loop_small() {
    local f
    for f in "$work"/small/*; do
        curl_config | curl -K - -T "$f" "ftp://127.0.0.1:$port/"
    done
}
pagelorn_large() { "$tool" "$port" "$work/large/movie.bin"; }
curl_large() { curl_config | curl -K - -T "$work/large/movie.bin" "ftp://127.0.0.1:$port/"; }

# Milliseconds one run of the command takes, on an emptied server folder;
# the run must leave the expected number of files there.
time_ms() {
    local expected="$1" start end got
    shift
    find "$work/root" -mindepth 1 -delete
    start=$(date +%s%N)
    "$@" >&2
    end=$(date +%s%N)
    got=$(find "$work/root" -type f | wc -l)
    if [ "$got" -ne "$expected" ]; then
        echo "$* left $got files, not $expected" >&2
        exit 1
    fi
    echo $(((end - start) / 1000000))
}

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

declare -a ps cs pl cl
for _ in $(seq "$runs"); do
    t=$(time_ms 500 pagelorn_small); ps+=("$t")
    t=$(time_ms 500 curl_loop_small); cs+=("$t")
    t=$(time_ms 1 pagelorn_large); pl+=("$t")
    t=$(time_ms 1 curl_large); cl+=("$t")
done

p_small=$(median "${ps[@]}"); c_small=$(median "${cs[@]}")
p_large=$(median "${pl[@]}"); c_large=$(median "${cl[@]}")
awk -v ps="$p_small" -v cs="$c_small" -v pl="$p_large" -v cl="$c_large" 'BEGIN {
    printf "500 x 2 KiB files: pagelorn %d ms, curl loop %d ms: %.1fx faster (goal >= 5)\n", ps, cs, cs / ps
    printf "one 200 MiB file: pagelorn %d ms, curl %d ms: %.2fx curl speed (goal >= 0.9)\n", pl, cl, cl / pl
    printf "pagelorn throughput on the large file: %.0f MiB/s\n", 200 * 1000 / pl
}'
