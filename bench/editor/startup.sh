#!/usr/bin/env bash
# Time from process start to the first mapped main window, and the memory then,
# for Pagelorn and for Geany, run alternately on the same X server.
# Usage: bench/editor/startup.sh BUILD_DIR [RUNS]
#
# Uses $DISPLAY when set, else starts an Xvfb of its own. Installs Xvfb and
# Geany (Debian packages) when they are missing. Both programs are measured the
# same way from outside (first_map.c): the clock starts at fork, stops when the
# X server maps the program's main window, and the resident memory is read then.
# Each run of one is paired with a run of the other; the verdict is on the
# median of the per-pair ratios, so it does not flip with the machine's noise.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(realpath "${1:-build}")"
runs="${2:-11}"
source "$here/xvfb.sh"
tmp=$(mktemp -d)
trap 'stop_display; rm -rf "$tmp"' EXIT

ensure_peer_tools
ensure_display

probe="$tmp/first_map"
cc -O2 -o "$probe" "$here/first_map.c" -lX11

export XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" XDG_CACHE_HOME="$tmp/cache"
export XDG_RUNTIME_DIR="$tmp/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

ours=("$probe" "Pagelorn 4 Professional Edition" "$build/pagelorn")
geany=("$probe" "Geany" geany -c "$tmp/geany" --new-instance --no-session)
# One start of each first, not counted, so both find their files in the cache.
"${ours[@]}" >/dev/null
"${geany[@]}" >/dev/null

declare -a our_ms our_kb geany_ms geany_kb pair_ratio
measure() {
    local -n ms=$1 kb=$2
    shift 2
    local out
    out=$("$@")
    ms+=("$(sed -n 's/.*ms=\([0-9.]*\).*/\1/p' <<<"$out")")
    kb+=("$(sed -n 's/.*rss_kb=\([0-9]*\).*/\1/p' <<<"$out")")
}
for ((i = 0; i < runs; ++i)); do
    # Alternate which goes first, so neither always meets the other's leftovers.
    if ((i % 2 == 0)); then
        measure our_ms our_kb "${ours[@]}"
        measure geany_ms geany_kb "${geany[@]}"
    else
        measure geany_ms geany_kb "${geany[@]}"
        measure our_ms our_kb "${ours[@]}"
    fi
    pair_ratio+=("$(awk -v a="${our_ms[-1]}" -v b="${geany_ms[-1]}" 'BEGIN { printf "%.3f", a / b }')")
done

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ours_t=$(median "${our_ms[@]}")
ours_m=$(median "${our_kb[@]}")
geany_t=$(median "${geany_ms[@]}")
geany_m=$(median "${geany_kb[@]}")
ratio=$(median "${pair_ratio[@]}")
ours_mib=$(awk -v k="$ours_m" 'BEGIN { printf "%.1f", k / 1024 }')
geany_mib=$(awk -v k="$geany_m" 'BEGIN { printf "%.1f", k / 1024 }')
verdict() { awk -v v="$1" -v lim="$2" 'BEGIN { print (v <= lim ? "met" : "MISSED") }'; }

echo "display $DISPLAY, medians of $runs alternated runs"
printf '%-10s %12s %14s\n' "" "first frame" "memory then"
printf '%-10s %9s ms %10s MiB\n' "Pagelorn" "$ours_t" "$ours_mib"
printf '%-10s %9s ms %10s MiB\n' "Geany" "$geany_t" "$geany_mib"
echo "time ratio Pagelorn / Geany, median of the pairs: ${ratio} (goal <= 0.5: $(verdict "$ratio" 0.5))"
echo "Pagelorn memory at first frame: ${ours_mib} MiB (goal <= Geany's ${geany_mib}: $(verdict "$ours_mib" "$geany_mib"))"
echo "all runs, ms: Pagelorn ${our_ms[*]} | Geany ${geany_ms[*]}"
