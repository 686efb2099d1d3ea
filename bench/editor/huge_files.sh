#!/usr/bin/env bash
# Huge files, Pagelorn against Geany, both measured from outside the same way
# (huge_probe.c) on the same X server, run alternately. Three files:
#   line10   one line of 10 MB of tagged text, no line break;
#   big100   100 MB of short tagged lines;
#   lines1m  1,000,000 short lines.
# Each is opened from the command line and through File > Open (Ctrl+O, the
# path typed, Return). Per case prints the median with min/max of: the first
# drawing of the window, the longest time the window did not answer while
# loading (a _NET_WM_PING asked every 10 ms), loading until the window is
# still, the keys after loading (each until the screen settles), the memory,
# saving, closing; and the ratio of the medians to Geany's.
# Goals: the window paints at once (first drawing <= 100 ms after the start or
# the dialog), answers within 100 ms of any key and while loading (stall and
# keys <= 100 ms), and shows progress for anything longer than half a second
# (loading or saving for longer than 0.5 s draws while it works, which the
# stall figure shows: a silent wait would not answer pings).
# Geany runs at its best for big files: no wrapping, no folding, no long-line
# marker, no session, no plugins, no side bar.
# Usage: bench/editor/huge_files.sh BUILD_DIR [RUNS]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(realpath "${1:-build}")"
runs="${2:-3}"
source "$here/xvfb.sh"
tmp=$(mktemp -d)
trap 'stop_display; rm -rf "$tmp"' EXIT

ensure_peer_tools
ensure_display

probe="$tmp/huge_probe"
cc -O2 -o "$probe" "$here/huge_probe.c" -lX11 -lXdamage -lXtst

mkdir -p "$tmp/files" "$tmp/geany"
cat >"$tmp/geany/geany.conf" <<'EOF'
[geany]
pref_main_load_session=false
pref_main_save_winpos=false
pref_main_confirm_exit=false
line_wrapping=false
long_line_enabled=false
use_folding=false
show_indent_guide=false
show_white_space=false
show_line_endings=false
show_markers_margin=false
show_linenumber_margin=false
editor_font=DejaVu Sans 8
sidebar_visible=false
msgwindow_visible=false
EOF
# ("yes" ends on the cut pipe.)
yes '<A HREF="page.htm">the word</A> and text' | tr '\n' ' ' | head -c 10485760 >"$tmp/files/line10.htm" || true
yes '<P>The quick brown fox <B>jumps</B> over the lazy dog.</P>' | head -c 104857600 >"$tmp/files/big100.htm" || true
seq 1 1000000 | sed 's/^/<LI>/' >"$tmp/files/lines1m.htm"

# Each run with settings, data and a copy of the file of its own: the probe
# types into the file and saves it.
run() { # WHO FILE HOW
    local d out
    d=$(mktemp -d -p "$tmp" run.XXXXXX)
    mkdir -m 700 "$d/run"
    cp "$tmp/geany/geany.conf" "$d/geany.conf"
    cp "$tmp/files/$2" "$d/$2"
    local how=cmdline arg=("$d/$2")
    if [ "$3" = dialog ]; then
        how="$d/$2"
        arg=()
    fi
    export XDG_CONFIG_HOME="$d/config" XDG_DATA_HOME="$d/data" XDG_CACHE_HOME="$d/cache" XDG_RUNTIME_DIR="$d/run"
    if [ "$1" = ours ]; then
        out=$("$probe" "Pagelorn 4" "$how" "$build/pagelorn" "${arg[@]}") || out=""
    else
        out=$("$probe" "Geany" "$how" geany -c "$d" --new-instance --no-session --no-plugins "${arg[@]}") || out=""
    fi
    rm -rf "$d"
    echo "$out"
}
# One run of each first, not counted, so both find their files in the cache.
run ours lines1m.htm cmdline >/dev/null
run geany lines1m.htm cmdline >/dev/null

fields=(first stall load rss hwm type_start ctrl_end type_end ctrl_home page_down type_page arrow menu save stall_keys close)
value() { sed -n "s/.*\b$1_[mk][sb]=\([-0-9.]*\).*/\1/p" <<<"$2"; }
stats() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { if (NR) printf "%s %s %s", v[int((NR + 1) / 2)], v[1], v[NR]; else print "- - -" }'; }

echo "display $DISPLAY, $runs alternated runs per case, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "times in ms (memory in MiB): median [min..max]; ratio = Pagelorn median / Geany median"
echo "goals: first <= 100 ms, stall <= 100 ms, every key <= 100 ms, progress shown for loads and saves over 500 ms"
for file in line10.htm big100.htm lines1m.htm; do
    for how in cmdline dialog; do
        declare -A ours=() geany=()
        for ((i = 0; i < runs; ++i)); do
            if ((i % 2 == 0)); then
                a=$(run ours "$file" "$how")
                b=$(run geany "$file" "$how")
            else
                b=$(run geany "$file" "$how")
                a=$(run ours "$file" "$how")
            fi
            for f in "${fields[@]}"; do
                ours[$f]+=" $(value "$f" "$a")"
                geany[$f]+=" $(value "$f" "$b")"
            done
        done
        echo "== ${file%.htm}, opened by $how"
        printf '  %-11s %28s %28s %7s\n' "" Pagelorn Geany ratio
        for f in "${fields[@]}"; do
            read -r om omin omax <<<"$(stats ${ours[$f]})"
            read -r gm gmin gmax <<<"$(stats ${geany[$f]})"
            if [ "$f" = rss ] || [ "$f" = hwm ]; then
                mib() { awk -v k="$1" 'BEGIN { if (k == "-") print "-"; else printf "%.0f", k / 1024 }'; }
                om=$(mib "$om") omin=$(mib "$omin") omax=$(mib "$omax")
                gm=$(mib "$gm") gmin=$(mib "$gmin") gmax=$(mib "$gmax")
            fi
            r=$(awk -v a="$om" -v b="$gm" 'BEGIN { if (b > 0 && a != "-") printf "%.2f", a / b; else print "-" }')
            printf '  %-11s %10s [%7s..%7s] %10s [%7s..%7s] %7s\n' "$f" "$om" "$omin" "$omax" "$gm" "$gmin" "$gmax" "$r"
        done
    done
done
