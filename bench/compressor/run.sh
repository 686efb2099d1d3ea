#!/usr/bin/env bash
# Compares pagelorn-compress with two HTML minifiers from npm and with the floor
# of any file-to-file tool (read the file, save it durably as we do, and also
# without flushing), on generated 10 MB and 50 MB pages.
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
runs="${BENCH_RUNS:-5}"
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

# Runs a command once; prints its wall time in ms, its CPU time (user +
# system) in ms and its peak resident memory in KB.
measure_once() {
    local start end user sys rss
    start=$(date +%s%N)
    /usr/bin/time -f "%U %S %M" -o "$work/time.out" "$@" >/dev/null
    end=$(date +%s%N)
    read -r user sys rss <"$work/time.out"
    awk -v w="$(((end - start) / 1000000))" -v u="$user" -v s="$sys" -v r="$rss" \
        'BEGIN { printf "%d %d %d\n", w, (u + s) * 1000, r }'
}

median() { tr ' ' '\n' | grep -v '^$' | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Every tool runs once per round, one after the other, so a change in the
# machine's load touches all of them alike; the figures are medians.
declare -A walls cpus rsss wall cpu rss size
tools=(pagelorn-compress html-minifier-terser @minify-html/node floor-durable floor-plain)
command_for() {
    local tool="$1" in="$2" out="$3"
    case "$tool" in
        pagelorn-compress) cmd=("$ours" "$in" "$out") ;;
        html-minifier-terser) cmd=(node "$here/minify.mjs" terser "$in" "$out") ;;
        @minify-html/node) cmd=(node "$here/minify.mjs" minify-html "$in" "$out") ;;
        floor-durable) cmd=("$work/readwrite" --durable "$in" "$out") ;;
        floor-plain) cmd=("$work/readwrite" "$in" "$out") ;;
    esac
}
for mb in 10 50; do
    in="$work/page$mb.html"
    size[$mb]=$(stat -c %s "$in")
    for ((round = 0; round < runs; ++round)); do
        for tool in "${tools[@]}"; do
            out="$work/out-$mb-${tool//[@\/]/_}.html"
            command_for "$tool" "$in" "$out"
            read -r w c r < <(measure_once "${cmd[@]}")
            walls[$tool,$mb]+="$w " cpus[$tool,$mb]+="$c " rsss[$tool,$mb]+="$r "
        done
    done
    for tool in "${tools[@]}"; do
        wall[$tool,$mb]=$(median <<<"${walls[$tool,$mb]}")
        cpu[$tool,$mb]=$(median <<<"${cpus[$tool,$mb]}")
        rss[$tool,$mb]=$(median <<<"${rsss[$tool,$mb]}")
        size[$tool,$mb]=$(stat -c %s "$work/out-$mb-${tool//[@\/]/_}.html")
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
echo "(medians of $runs alternated runs; floor-durable reads the file and saves it as we do:"
echo " temporary file, fdatasync, rename; floor-plain writes without flushing)"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
check() { awk -v v="$1" -v lim="$2" -v dir="$3" 'BEGIN { ok = dir == "min" ? v >= lim : v <= lim; print ok ? "met" : "MISSED" }'; }
echo
for mb in 10 50; do
    oc=${cpu[pagelorn-compress,$mb]}
    ow=${wall[pagelorn-compress,$mb]}
    t=$(ratio "${cpu[html-minifier-terser,$mb]}" "$oc")
    m=$(ratio "${cpu[@minify-html/node,$mb]}" "$oc")
    tw=$(ratio "${wall[html-minifier-terser,$mb]}" "$ow")
    mw=$(ratio "${wall[@minify-html/node,$mb]}" "$ow")
    fl=$(ratio "$ow" "${wall[floor-durable,$mb]}")
    flc=$(ratio "$oc" "${cpu[floor-durable,$mb]}")
    mem=$(ratio "$((${rss[pagelorn-compress,$mb]} * 1024))" "${size[$mb]}")
    echo "$mb MB: html-minifier-terser takes ${t}x our CPU time (goal >= 30: $(check "$t" 30 min)); wall ${tw}x"
    echo "$mb MB: @minify-html/node takes ${m}x our CPU time (goal >= 10: $(check "$m" 10 min)); wall ${mw}x"
    echo "$mb MB: we take ${fl}x the durable floor's wall time (goal <= 3: $(check "$fl" 3 max)); CPU ${flc}x"
    echo "$mb MB: our peak memory is ${mem}x the file size (goal <= 3: $(check "$mem" 3 max))"
done
scale=$(ratio "${cpu[pagelorn-compress,50]}" "${cpu[pagelorn-compress,10]}")
echo "50 MB / 10 MB CPU time for pagelorn-compress: ${scale} (goal <= 5.5: $(check "$scale" 5.5 max))"

# Pathological inputs: each must take about as long as a real page of its size.
echo
echo "pagelorn-compress on about 10 MB of pathological input (medians of $runs runs):"
for name in $(node "$here/adversarial.mjs" "$work"); do
    in="$work/adversarial-$name.html"
    ws="" cs=""
    for ((round = 0; round < runs; ++round)); do
        read -r w c r < <(measure_once "$ours" "$in" "$work/out-adversarial.html")
        ws+="$w " cs+="$c "
    done
    printf '  %-24s %6d ms wall %6d ms cpu\n' "$name" "$(median <<<"$ws")" "$(median <<<"$cs")"
done
