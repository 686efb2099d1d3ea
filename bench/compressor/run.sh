#!/usr/bin/env bash
# Compares pagelorn-compress with two HTML minifiers from npm and with a plain
# read-then-write of the same file, on generated 10 MB and 50 MB pages.
#
#   bench/compressor/run.sh [BUILD_DIR]
#
# Uses $PAGELORN_COMPRESS if set, else BUILD_DIR/tools/compressor/pagelorn-compress
# (configuring and building a core-only release tree in BUILD_DIR if needed).
# Everything it installs or generates goes to BUILD_DIR/bench-compressor.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$(realpath -m "${1:-$root/build-bench}")"
work="$build/bench-compressor"
runs="${BENCH_RUNS:-3}"
mkdir -p "$work"

ours="${PAGELORN_COMPRESS:-$build/tools/compressor/pagelorn-compress}"
if [[ ! -x "$ours" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPAGELORN_CORE_ONLY=ON \
        -DPAGELORN_TESTS=OFF >/dev/null
    cmake --build "$build" -j2 --target pagelorn-compress >/dev/null
fi

if [[ ! -d "$work/node_modules/html-minifier-terser" || ! -d "$work/node_modules/@minify-html/node" ]]; then
    echo "installing html-minifier-terser and @minify-html/node into $work ..." >&2
    npm install --prefix "$work" --no-audit --no-fund --loglevel=error \
        html-minifier-terser @minify-html/node >&2
fi
export BENCH_NODE_DIR="$work"

cc -O2 -o "$work/readwrite" "$here/readwrite.c"

for mb in 10 50; do
    [[ -s "$work/page$mb.html" ]] || node "$here/generate.mjs" "$work/page$mb.html" "$mb"
done

# Runs a command $runs times; prints the best wall time in ms, the CPU time
# (user + system) of that run in ms and its peak resident memory in KB.
measure() {
    local best="" line
    for ((i = 0; i < runs; ++i)); do
        local start end
        start=$(date +%s%N)
        /usr/bin/time -f "%U %S %M" -o "$work/time.out" "$@" >/dev/null
        end=$(date +%s%N)
        local wall=$(((end - start) / 1000000))
        read -r user sys rss <"$work/time.out"
        local cpu
        cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%d", (u + s) * 1000 }')
        if [[ -z "$best" || $wall -lt ${best%% *} ]]; then
            best="$wall $cpu $rss"
        fi
    done
    echo "$best"
}

declare -A wall cpu rss size
tools=(pagelorn-compress html-minifier-terser @minify-html/node readwrite)
for mb in 10 50; do
    in="$work/page$mb.html"
    size[$mb]=$(stat -c %s "$in")
    for tool in "${tools[@]}"; do
        out="$work/out-$mb-${tool//[@\/]/_}.html"
        case "$tool" in
            pagelorn-compress) cmd=("$ours" "$in" "$out") ;;
            html-minifier-terser) cmd=(node "$here/minify.mjs" terser "$in" "$out") ;;
            @minify-html/node) cmd=(node "$here/minify.mjs" minify-html "$in" "$out") ;;
            readwrite) cmd=("$work/readwrite" "$in" "$out") ;;
        esac
        read -r w c r < <(measure "${cmd[@]}")
        wall[$tool,$mb]=$w cpu[$tool,$mb]=$c rss[$tool,$mb]=$r
        size[$tool,$mb]=$(stat -c %s "$out")
    done
done

printf '\n%-22s' ""
for mb in 10 50; do printf '| %-40s' "$mb MB file (${size[$mb]} bytes)"; done
printf '\n%-22s' "tool"
for mb in 10 50; do printf '| %9s %9s %10s %9s ' "wall ms" "cpu ms" "peak MB" "out %"; done
echo
for tool in "${tools[@]}"; do
    printf '%-22s' "$tool"
    for mb in 10 50; do
        printf '| %9d %9d %10.1f %9.1f ' "${wall[$tool,$mb]}" "${cpu[$tool,$mb]}" \
            "$(awk -v k="${rss[$tool,$mb]}" 'BEGIN { print k / 1024 }')" \
            "$(awk -v o="${size[$tool,$mb]}" -v i="${size[$mb]}" 'BEGIN { print 100 * o / i }')"
    done
    echo
done

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
check() { awk -v v="$1" -v lim="$2" -v dir="$3" 'BEGIN { ok = dir == "min" ? v >= lim : v <= lim; print ok ? "met" : "MISSED" }'; }
echo
for mb in 10 50; do
    o=${wall[pagelorn-compress,$mb]}
    t=$(ratio "${wall[html-minifier-terser,$mb]}" "$o")
    m=$(ratio "${wall[@minify-html/node,$mb]}" "$o")
    rw=$(ratio "$o" "${wall[readwrite,$mb]}")
    mem=$(ratio "$((${rss[pagelorn-compress,$mb]} * 1024))" "${size[$mb]}")
    echo "$mb MB: html-minifier-terser takes ${t}x our time (goal >= 30: $(check "$t" 30 min))"
    echo "$mb MB: @minify-html/node takes ${m}x our time (goal >= 10: $(check "$m" 10 min))"
    echo "$mb MB: we take ${rw}x the plain read-then-write (goal <= 3: $(check "$rw" 3 max))"
    echo "$mb MB: our peak memory is ${mem}x the file size (goal <= 3: $(check "$mem" 3 max))"
done
scale=$(ratio "${wall[pagelorn-compress,50]}" "${wall[pagelorn-compress,10]}")
echo "50 MB / 10 MB time for pagelorn-compress: ${scale} (goal <= 5.5: $(check "$scale" 5.5 max))"
echo "(wall = best of $runs runs; our time includes the flush to disk that makes the save atomic and durable)"

# Pathological inputs: each must take about as long as a real page of its size.
echo
echo "pagelorn-compress on about 10 MB of pathological input:"
for name in $(node "$here/adversarial.mjs" "$work"); do
    in="$work/adversarial-$name.html"
    read -r w c r < <(measure "$ours" "$in" "$work/out-adversarial.html")
    printf '  %-24s %6d ms wall %6d ms cpu\n' "$name" "$w" "$c"
done
