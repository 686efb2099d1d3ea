#!/usr/bin/env bash
# Times the side panel's file search against find(1) on a generated tree of
# 100 000 files (1 000 folders three levels deep, 100 files each, a fifth of
# them *.htm). Both run warm, best of five; the goal is at most 1.5 times find.
#
#   bench/side_panel/file_search_vs_find.sh            # builds build-bench if needed
#   TREE_DIR=/somewhere BUILD_DIR=... bench/side_panel/file_search_vs_find.sh
set -euo pipefail

here="$(cd "$(dirname "$0")/../.." && pwd)"
build="${BUILD_DIR:-$here/build-bench}"
tree="${TREE_DIR:-${TMPDIR:-/tmp}/pagelorn-search-tree}"
runs=5

if [ ! -x "$build/bench/side_panel/file_search_bench" ]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPAGELORN_BENCH=ON \
          -DPAGELORN_CORE_ONLY=ON -DPAGELORN_TESTS=OFF >/dev/null
    cmake --build "$build" --target file_search_bench
fi

if [ ! -f "$tree/.complete" ]; then
    echo "Generating $tree ..."
    rm -rf "$tree"
    for a in 0 1 2 3 4 5 6 7 8 9; do
        for b in 0 1 2 3 4 5 6 7 8 9; do
            for c in 0 1 2 3 4 5 6 7 8 9; do
                d="$tree/Site$a/part$b/Page$c"
                mkdir -p "$d"
                (cd "$d" && touch f{00..19}.htm F{20..39}.HTML g{40..59}.txt h{60..79}.gif i{80..99}.css)
            done
        done
    done
    touch "$tree/.complete"
fi
files=$(find "$tree" -type f ! -name .complete | wc -l)

# Milliseconds of the fastest of $runs runs of the command.
best_ms() {
    local best=999999999 start end ms
    "$@" >/dev/null # warm the cache
    for _ in $(seq "$runs"); do
        start=$(date +%s%N)
        "$@" >/dev/null
        end=$(date +%s%N)
        ms=$(((end - start) / 1000000))
        ((ms < best)) && best=$ms
    done
    echo "$best"
}

hits_find=$(find "$tree" -iname '*.htm' | wc -l)
hits_ours=$("$build/bench/side_panel/file_search_bench" "$tree" '*.htm' | wc -l)
if [ "$hits_find" != "$hits_ours" ]; then
    echo "hit counts differ: find $hits_find, file search $hits_ours" >&2
    exit 1
fi

find_ms=$(best_ms find "$tree" -iname '*.htm')
# -name does less work than the case-blind match; the ratio uses the faster.
find_exact_ms=$(best_ms find "$tree" -name '*.htm')
((find_exact_ms < find_ms)) && ref_ms=$find_exact_ms || ref_ms=$find_ms
ours_ms=$(best_ms "$build/bench/side_panel/file_search_bench" "$tree" '*.htm')
direct_ms=$(best_ms "$build/bench/side_panel/file_search_bench" --direct "$tree" '*.htm')

echo "tree: $files files, $hits_find hits"
echo "find -iname '*.htm':           ${find_ms} ms"
echo "find -name '*.htm':            ${find_exact_ms} ms"
echo "file search (worker thread):  ${ours_ms} ms"
echo "file search (direct walk):    ${direct_ms} ms"
awk -v o="$ours_ms" -v f="$ref_ms" 'BEGIN {
    r = (f > 0) ? o / f : 0
    printf "ratio to the faster find: %.2f (goal at most 1.50): %s\n", r, (r <= 1.5 ? "met" : "missed")
    exit (r <= 1.5 ? 0 : 1)
}'
