#!/usr/bin/env bash
# Ctrl+End and opening the File menu in a 10 MB page, Pagelorn against Geany,
# run alternately on the same X server and measured the same way from outside
# (page_keys_probe.c): the keys are sent as X events and the time runs until the
# last drawing they caused. Each run of one is paired with a run of the other;
# the verdicts are on the medians of the per-pair ratios.
# Usage: bench/editor/page_keys.sh BUILD_DIR [RUNS]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(realpath "${1:-build}")"
runs="${2:-5}"
source "$here/xvfb.sh"
tmp=$(mktemp -d)
trap 'stop_display; rm -rf "$tmp"' EXIT

ensure_peer_tools
ensure_display

probe="$tmp/page_keys_probe"
cc -O2 -o "$probe" "$here/page_keys_probe.c" -lX11 -lXdamage -lXtst

export XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" XDG_CACHE_HOME="$tmp/cache"
export XDG_RUNTIME_DIR="$tmp/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

page="$tmp/big.htm"
awk 'BEGIN {
    printf "<HTML>\r\n<HEAD><TITLE>Bench</TITLE></HEAD>\r\n<BODY>\r\n"
    for (i = 0; size < 10 * 1024 * 1024; ++i) {
        line = sprintf("<DIV CLASS=\"row\"><A HREF=\"page%d.htm\">Link number %d</A> some text <!-- note --> <B>bold</B></DIV>\r\n", i, i)
        printf "%s", line
        size += length(line)
    }
    printf "</BODY>\r\n</HTML>\r\n"
}' >"$page"

rounds=5
# Each run of Pagelorn starts from empty settings: one that was ended by the
# probe would otherwise meet the backup offer of the last.
ours=(env XDG_CONFIG_HOME="$tmp/ours" XDG_DATA_HOME="$tmp/ours"
      "$probe" "Pagelorn 4 Professional Edition" "$rounds" "$build/pagelorn" "$page")
geany=("$probe" "Geany" "$rounds" geany -c "$tmp/geany" --new-instance --no-session "$page")

declare -a our_end our_menu geany_end geany_menu end_ratio menu_ratio
measure() {
    local -n e=$1 m=$2
    shift 2
    local out
    out=$("$@")
    e+=("$(sed -n 's/.*ctrl_end_ms=\([0-9.]*\).*/\1/p' <<<"$out")")
    m+=("$(sed -n 's/.*menu_ms=\([0-9.]*\).*/\1/p' <<<"$out")")
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / (b > 0 ? b : 0.1) }'; }
for ((i = 0; i < runs; ++i)); do
    rm -rf "$tmp/ours"
    if ((i % 2 == 0)); then
        measure our_end our_menu "${ours[@]}"
        measure geany_end geany_menu "${geany[@]}"
    else
        measure geany_end geany_menu "${geany[@]}"
        measure our_end our_menu "${ours[@]}"
    fi
    end_ratio+=("$(ratio "${our_end[-1]}" "${geany_end[-1]}")")
    menu_ratio+=("$(ratio "${our_menu[-1]}" "${geany_menu[-1]}")")
done

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
verdict() { awk -v v="$1" 'BEGIN { print (v <= 1 ? "met" : "MISSED") }'; }
echo "display $DISPLAY, 10 MB page, medians of $runs alternated runs of $rounds keys each"
printf '%-10s %14s %14s\n' "" "Ctrl+End" "File menu"
printf '%-10s %11s ms %11s ms\n' "Pagelorn" "$(median "${our_end[@]}")" "$(median "${our_menu[@]}")"
printf '%-10s %11s ms %11s ms\n' "Geany" "$(median "${geany_end[@]}")" "$(median "${geany_menu[@]}")"
r=$(median "${end_ratio[@]}")
echo "Ctrl+End ratio Pagelorn / Geany, median of the pairs: $r (goal <= 1: $(verdict "$r"))"
r=$(median "${menu_ratio[@]}")
echo "File menu ratio Pagelorn / Geany, median of the pairs: $r (goal <= 1: $(verdict "$r"))"
