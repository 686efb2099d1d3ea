#!/usr/bin/env bash
# Typing in a line of 1 MB, Pagelorn against Geany, both measured from outside
# the same way (key_settle.c): each opens a file of one 1 MB line, plain text
# without tags or tagged, and the time until it answers a key is taken; then
# keys typed at the start or at the end of the line are timed until the screen
# settles (X Damage), not only until the key is handled. The two programs run
# alternately on the same X server, Pagelorn with spelling as you type on and
# off; prints for each the median, min and max of the runs and the median,
# min and max ratio of paired runs. A key in the middle of the line cannot be
# reached the same way from outside in both programs: those rows come from
# pagelorn_editor_bench (in process, until the key's repaint is done).
# Usage: bench/editor/long_line.sh BUILD_DIR [RUNS] [KEYS]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(realpath "${1:-build}")"
runs="${2:-11}"
keys="${3:-9}"
source "$here/xvfb.sh"
tmp=$(mktemp -d)
trap 'stop_display; rm -rf "$tmp"' EXIT

ensure_peer_tools
ensure_display

probe="$tmp/key_settle"
cc -O2 -o "$probe" "$here/key_settle.c" -lX11 -lXdamage -lXtst

export XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" XDG_CACHE_HOME="$tmp/cache"
export XDG_RUNTIME_DIR="$tmp/run"
mkdir -p "$XDG_RUNTIME_DIR" "$tmp/geany" && chmod 700 "$XDG_RUNTIME_DIR"
# Geany at its best for long lines: no wrapping, no long-line marker, no
# folding, no session, the same small font.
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
editor_font=DejaVu Sans 8
sidebar_visible=false
msgwindow_visible=false
EOF

# One line of a megabyte, without a line break ("yes" ends on the cut pipe).
# Words spelt right, so the spelling checker has nothing to mark.
yes 'the quick brown fox jumps over the lazy dog' | tr '\n' ' ' | head -c 1048576 >"$tmp/plain.txt" || true
yes '<A HREF="page.htm">the word</A> and text' | tr '\n' ' ' | head -c 1048576 >"$tmp/tagged.htm" || true

# Each run with settings and data of its own: a run ended by force leaves
# backups the next would offer back.
fresh() {
    local d
    d=$(mktemp -d -p "$tmp")
    mkdir -m 700 "$d/run"
    cp "$tmp/geany/geany.conf" "$d/geany.conf"
    echo "$d"
}
# ours WHERE FILE SPELLING(1|0)
ours() {
    local d
    d=$(fresh)
    mkdir -p "$d/config/Pagelorn"
    printf '[Settings]\nSpellAsYouType=%s\n' "$3" >"$d/config/Pagelorn/Pagelorn Professional Edition.ini"
    XDG_CONFIG_HOME="$d/config" XDG_DATA_HOME="$d/data" XDG_CACHE_HOME="$d/cache" XDG_RUNTIME_DIR="$d/run" \
        "$probe" "Pagelorn" "$1" "$keys" "$build/pagelorn" "$2"
    rm -rf "$d"
}
geany() {
    local d
    d=$(fresh)
    XDG_CONFIG_HOME="$d/config" XDG_DATA_HOME="$d/data" XDG_CACHE_HOME="$d/cache" XDG_RUNTIME_DIR="$d/run" \
        "$probe" "Geany" "$1" "$keys" geany -c "$d" --new-instance --no-session --no-plugins "$2"
    rm -rf "$d"
}
# One run of each first, not counted, so both find their files in the cache.
ours start "$tmp/plain.txt" 1 >/dev/null
geany start "$tmp/plain.txt" >/dev/null

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
spread() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%s..%s", v[1], v[NR] }'; }
open_of() { sed -n 's/.*open_ms=\([-0-9.]*\).*/\1/p' <<<"$1"; }
# A run's figure: the median of its keys.
keys_of() { median $(sed -n 's/.*keys_ms=\([-0-9.,]*\).*/\1/p' <<<"$1" | tr ',' ' '); }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
verdict() { awk -v v="$1" -v lim="$2" 'BEGIN { print (v <= lim ? "met" : "MISSED") }'; }

echo "display $DISPLAY, $runs alternated runs each, $keys keys a run, load average: $(cut -d' ' -f1-3 /proc/loadavg)"
for spelling in 1 0; do
    sp=$([ "$spelling" = 1 ] && echo on || echo off)
    for file in plain.txt tagged.htm; do
        declare -a open_ours=() open_geany=() open_ratio=()
        for where in start end; do
            declare -a k_ours=() k_geany=() k_ratio=()
            for ((i = 0; i < runs; ++i)); do
                # Alternate which goes first, so neither always meets the other's leftovers.
                if ((i % 2 == 0)); then
                    a=$(ours "$where" "$tmp/$file" "$spelling")
                    b=$(geany "$where" "$tmp/$file")
                else
                    b=$(geany "$where" "$tmp/$file")
                    a=$(ours "$where" "$tmp/$file" "$spelling")
                fi
                k_ours+=("$(keys_of "$a")")
                k_geany+=("$(keys_of "$b")")
                k_ratio+=("$(ratio "${k_ours[-1]}" "${k_geany[-1]}")")
                open_ours+=("$(open_of "$a")")
                open_geany+=("$(open_of "$b")")
                open_ratio+=("$(ratio "${open_ours[-1]}" "${open_geany[-1]}")")
            done
            ko=$(median "${k_ours[@]}")
            printf 'keystroke at the %-5s of a 1 MB line, %-6s spelling %-3s until settled: Pagelorn %7.2f ms (%s), Geany %7.2f ms (%s), ratio %s (%s) (goal Pagelorn <= 2 ms: %s)\n' \
                "$where" "${file%.*}" "$sp" "$ko" "$(spread "${k_ours[@]}")" "$(median "${k_geany[@]}")" \
                "$(spread "${k_geany[@]}")" "$(median "${k_ratio[@]}")" "$(spread "${k_ratio[@]}")" "$(verdict "$ko" 2)"
        done
        r=$(median "${open_ratio[@]}")
        printf 'open a 1 MB line, %-6s spelling %-3s until it answers: Pagelorn %7.0f ms, Geany %7.0f ms, ratio %s (%s) (goal <= 0.5: %s)\n' \
            "${file%.*}" "$sp" "$(median "${open_ours[@]}")" "$(median "${open_geany[@]}")" "$r" "$(spread "${open_ratio[@]}")" "$(verdict "$r" 0.5)"
    done
done

# Start, middle and end in process, both ways.
if [ -x "$build/bench/editor/pagelorn_editor_bench" ]; then
    for flag in "" --no-spelling; do
        "$build/bench/editor/pagelorn_editor_bench" --long-lines $flag 2>/dev/null | grep -E '^(spelling|keystroke)'
    done
fi
