#!/usr/bin/env bash
# Times the FTP window's upload path against curl, both sending to servers on
# 127.0.0.1: a local pyftpdlib server (FTP) and a throw-away OpenSSH sshd
# (SFTP, run as root, as the tests do):
#   - 500 small files over one connection, against ONE curl process uploading
#     them all (one -T per file, one connection); goal: at least as fast;
#   - one 200 MB file, against one curl run; goal: at least 0.9 times curl's
#     speed.
# The sides alternate; each row shows the median, min and max of RUNS runs, so
# a stall in one run shows. After every run each uploaded file is compared
# with its source byte for byte.
#
#   bench/ftp/upload_vs_curl.sh                # builds build-bench if needed
#   RUNS=5 BUILD_DIR=... PROTOCOLS="ftp sftp" bench/ftp/upload_vs_curl.sh
set -euo pipefail

here="$(cd "$(dirname "$0")/../.." && pwd)"
build="${BUILD_DIR:-$here/build-bench}"
runs="${RUNS:-3}"
protocols="${PROTOCOLS:-ftp sftp}"
python=/usr/bin/python3

if [ ! -x "$build/bench/ftp/ftp_upload_bench" ]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPAGELORN_BENCH=ON \
          -DPAGELORN_CORE_ONLY=ON -DPAGELORN_TESTS=OFF >/dev/null
    cmake --build "$build" --target ftp_upload_bench
fi
tool="$build/bench/ftp/ftp_upload_bench"

work="$(mktemp -d)"
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/small" "$work/large" "$work/root"
for i in $(seq -w 1 500); do
    head -c 2048 /dev/urandom >"$work/small/page$i.htm"
done
head -c $((200 * 1024 * 1024)) /dev/urandom >"$work/large/movie.bin"

# --- FTP: pyftpdlib with a password made up for this run only; it reaches
# curl through its standard input, never the command line or a file.
start_ftp() {
    export PAGELORN_BENCH_PASSWORD="bench-$RANDOM-$RANDOM"
    "$python" "$here/tests/tools/ftp_server.py" --root "$work/root" --user tester \
        --password "$PAGELORN_BENCH_PASSWORD" >"$work/server.out" 2>"$work/server.err" &
    pids+=($!)
    for _ in $(seq 100); do
        grep -q '^PORT ' "$work/server.out" 2>/dev/null && break
        sleep 0.1
    done
    ftp_port=$(awk '/^PORT /{print $2}' "$work/server.out")
    [ -n "$ftp_port" ] || { cat "$work/server.err"; exit 1; }
}

# --- SFTP: sshd on a free port with a host key, a user key and known_hosts
# made for this run.
start_sftp() {
    [ "$(id -u)" -eq 0 ] || { echo "the SFTP rows need root to run sshd" >&2; exit 1; }
    local ssh="$work/ssh"
    mkdir -p "$ssh" /run/sshd
    ssh-keygen -q -t ed25519 -N '' -f "$ssh/host_key"
    ssh-keygen -q -t ed25519 -N '' -f "$ssh/user_key"
    cp "$ssh/user_key.pub" "$ssh/authorized_keys"
    sftp_port=$("$python" -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
    cat >"$ssh/sshd_config" <<CONF
Port $sftp_port
ListenAddress 127.0.0.1
HostKey $ssh/host_key
PidFile $ssh/sshd.pid
AuthorizedKeysFile $ssh/authorized_keys
StrictModes no
UsePAM no
PermitRootLogin prohibit-password
PasswordAuthentication no
Subsystem sftp internal-sftp
CONF
    /usr/sbin/sshd -D -e -f "$ssh/sshd_config" 2>"$work/sshd.err" &
    pids+=($!)
    for _ in $(seq 100); do
        grep -q 'Server listening' "$work/sshd.err" 2>/dev/null && break
        sleep 0.1
    done
    grep -q 'Server listening' "$work/sshd.err" || { cat "$work/sshd.err"; exit 1; }
    echo "[127.0.0.1]:$sftp_port $(cut -d' ' -f1,2 "$ssh/host_key.pub")" >"$ssh/known_hosts"
    host_sha256=$(ssh-keygen -l -E sha256 -f "$ssh/host_key.pub" | awk '{print $2}' | sed 's/^SHA256://')
    export PAGELORN_BENCH_SFTP_KEY="$ssh/user_key" PAGELORN_BENCH_USER="$(id -un)"
    export PAGELORN_BENCH_KNOWN_HOSTS="$ssh/known_hosts" PAGELORN_BENCH_DIR="$work/root"
}

# One curl process for all the files: a -T and its URL per file.
curl_all() {
    local base="$1" f
    shift
    local args=()
    for f in "$@"; do
        args+=(-T "$f" "$base")
    done
    if [ "$base" = "${base#sftp}" ]; then
        printf 'user = "tester:%s"\nsilent\nshow-error\n' "$PAGELORN_BENCH_PASSWORD" |
            curl -K - "${args[@]}"
    else
        curl --silent --show-error -u "$(id -un):" --key "$work/ssh/user_key" \
            --pubkey "$work/ssh/user_key.pub" --hostpubsha256 "$host_sha256" "${args[@]}"
    fi
}

pagelorn_run() {
    if [ "$1" = sftp ]; then
        shift
        "$tool" "$sftp_port" "$@"
    else
        shift
        env -u PAGELORN_BENCH_SFTP_KEY "$tool" "$ftp_port" "$@"
    fi
}
curl_run() {
    if [ "$1" = sftp ]; then
        shift
        curl_all "sftp://127.0.0.1:$sftp_port$work/root/" "$@"
    else
        shift
        curl_all "ftp://127.0.0.1:$ftp_port/" "$@"
    fi
}

# Milliseconds one run takes, on an emptied server folder; afterwards every
# source file must be there, byte for byte, and nothing else.
time_ms() {
    local source_dir="$1" start end got f
    shift
    find "$work/root" -mindepth 1 -delete
    start=$(date +%s%N)
    "$@" "$source_dir"/* >&2
    end=$(date +%s%N)
    got=$(find "$work/root" -type f | wc -l)
    if [ "$got" -ne "$(find "$source_dir" -type f | wc -l)" ]; then
        echo "$1 $2 left $got files in place of $(find "$source_dir" -type f | wc -l)" >&2
        exit 1
    fi
    for f in "$source_dir"/*; do
        cmp -s "$f" "$work/root/$(basename "$f")" || { echo "$1 $2: $(basename "$f") differs" >&2; exit 1; }
    done
    echo $(((end - start) / 1000000))
}

stats() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {printf "%d %d %d", a[int((NR+1)/2)], a[1], a[NR]}'; }

for protocol in $protocols; do
    if [ "$protocol" = sftp ]; then start_sftp; else start_ftp; fi
    ps=() cs=() pl=() cl=()
    for _ in $(seq "$runs"); do
        ps+=("$(time_ms "$work/small" pagelorn_run "$protocol")")
        cs+=("$(time_ms "$work/small" curl_run "$protocol")")
        pl+=("$(time_ms "$work/large" pagelorn_run "$protocol")")
        cl+=("$(time_ms "$work/large" curl_run "$protocol")")
    done
    read -r psm psn psx <<<"$(stats "${ps[@]}")"
    read -r csm csn csx <<<"$(stats "${cs[@]}")"
    read -r plm pln plx <<<"$(stats "${pl[@]}")"
    read -r clm cln clx <<<"$(stats "${cl[@]}")"
    awk -v p="$protocol" -v psm="$psm" -v psn="$psn" -v psx="$psx" -v csm="$csm" -v csn="$csn" \
        -v csx="$csx" -v plm="$plm" -v pln="$pln" -v plx="$plx" -v clm="$clm" -v cln="$cln" \
        -v clx="$clx" 'BEGIN {
        printf "%s, 500 x 2 KiB files: pagelorn %d ms (min %d, max %d), one curl process %d ms (min %d, max %d): %.2fx curl speed (goal >= 1)\n", p, psm, psn, psx, csm, csn, csx, csm / psm
        printf "%s, one 200 MiB file: pagelorn %d ms (min %d, max %d), curl %d ms (min %d, max %d): %.2fx curl speed (goal >= 0.9)\n", p, plm, pln, plx, clm, cln, clx, clm / plm
    }'
done
