#!/usr/bin/env bash
# Encodes true-colour 320x240 frames into one animated GIF with Pagelorn's GIF
# model and with ImageMagick's convert, for several kinds of picture (a smooth
# sky, a busy photo-like scene, flat graphics). convert runs twice: without
# dithering (+dither), which is what Pagelorn does, and with its default
# dithering. The three runs alternate; the script prints the median wall and
# CPU times, the PSNR of each result against the frames (one function of ours
# for all), the sizes and the ratios.
#
#   bench/gif/run.sh [BUILD_DIR]
#
# BENCH_RUNS (5), BENCH_FRAMES (100 per input) and BENCH_INPUTS ("sky photo
# graphic") change the work. Uses $PAGELORN_GIF_BENCH if set, else
# BUILD_DIR/bench/gif/pagelorn-gif-bench (configuring and building a core-only
# release tree in BUILD_DIR if needed). Installs imagemagick and time through
# apt when /usr/bin/convert or /usr/bin/time is missing. Work files go to BUILD_DIR/bench-gif.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$(realpath -m "${1:-$root/build-bench}")"
work="$build/bench-gif"
runs="${BENCH_RUNS:-5}"
frames_wanted="${BENCH_FRAMES:-100}"
read -r -a inputs <<<"${BENCH_INPUTS:-sky photo graphic}"
mkdir -p "$work"

ours="${PAGELORN_GIF_BENCH:-$build/bench/gif/pagelorn-gif-bench}"
if [[ ! -x "$ours" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPAGELORN_CORE_ONLY=ON \
        -DPAGELORN_TESTS=OFF -DPAGELORN_BENCH=ON >/dev/null
    cmake --build "$build" -j2 --target pagelorn-gif-bench >/dev/null
fi

# The packaged binary itself, so nothing placed earlier on PATH is timed instead.
convert="${IM_CONVERT:-/usr/bin/convert}"
packages=()
[[ -x "$convert" ]] || packages+=(imagemagick)
[[ -x /usr/bin/time ]] || packages+=(time)
if ((${#packages[@]})); then
    echo "installing ${packages[*]} ..." >&2
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    flock /tmp/apt.lock "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${packages[@]}" >&2
fi

# Wall time and CPU time (user + system) of one run, in milliseconds. On a
# shared machine the wall time waits for other work too; the CPU time shows
# the work done.
timed() {
    local start end user sys
    start=$(date +%s%N)
    /usr/bin/time -f "%U %S" -o "$work/time.out" "$@" >/dev/null
    end=$(date +%s%N)
    read -r user sys <"$work/time.out"
    echo "$(((end - start) / 1000000)) $(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%d", (u + s) * 1000 }')"
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

kb() { echo $(($(stat -c %s "$1") / 1024)); }

# Medians of one column of "wall cpu" lines.
wall() { printf '%s\n' "$@" | cut -d' ' -f1 | median; }
cpu() { printf '%s\n' "$@" | cut -d' ' -f2 | median; }

echo "GIF encoding: $frames_wanted true-colour 320x240 frames per input, median of $runs alternating runs"
echo "pagelorn never dithers: its one result stands in both rows of an input"
line() { printf '%-8s %-13s | %8s %8s %7s %6s | %8s %8s %7s %6s | %6s %6s %7s\n' "$@"; }
line "" "" pagelorn "" "" "" convert "" "" "" ratio "" "PSNR"
line input path "wall ms" "CPU ms" "PSNR" "KB" "wall ms" "CPU ms" "PSNR" "KB" wall CPU gain
met=yes
for input in "${inputs[@]}"; do
    frames_dir="$work/frames-$input"
    if [[ $(find "$frames_dir" -name 'frame*.png' 2>/dev/null | wc -l) -ne $frames_wanted ]]; then
        rm -rf "$frames_dir"
        "$ours" generate "$input" "$frames_dir" "$frames_wanted"
    fi
    mapfile -t frames < <(find "$frames_dir" -name 'frame*.png' | sort)

    ours_gif="$work/pagelorn-$input.gif"
    plain_gif="$work/convert-plain-$input.gif"
    dithered_gif="$work/convert-dither-$input.gif"
    ours_times=()
    plain_times=()
    dithered_times=()
    for ((i = 0; i < runs; ++i)); do
        ours_times+=("$(timed "$ours" encode "$ours_gif" "${frames[@]}")")
        plain_times+=("$(timed "$convert" -delay 10 -loop 0 +dither "${frames[@]}" "$plain_gif")")
        dithered_times+=("$(timed "$convert" -delay 10 -loop 0 "${frames[@]}" "$dithered_gif")")
    done

    ours_ms=$(wall "${ours_times[@]}")
    ours_cpu=$(cpu "${ours_times[@]}")
    ours_psnr=$("$ours" psnr "$ours_gif" "${frames[@]}")
    for path in "no dithering" default; do
        if [[ $path == default ]]; then
            gif=$dithered_gif times=("${dithered_times[@]}")
        else
            gif=$plain_gif times=("${plain_times[@]}")
        fi
        im_ms=$(wall "${times[@]}")
        im_cpu=$(cpu "${times[@]}")
        im_psnr=$("$ours" psnr "$gif" "${frames[@]}")
        read -r wall_ratio cpu_ratio gain < <(awk -v a="$ours_ms" -v b="$im_ms" -v c="$ours_cpu" \
            -v d="$im_cpu" -v p="$ours_psnr" -v q="$im_psnr" \
            'BEGIN { printf "%.2f %.2f %+.2f\n", a / (b ? b : 1), c / (d ? d : 1), p - q }')
        line "$input" "$path" "$ours_ms" "$ours_cpu" "$ours_psnr" "$(kb "$ours_gif")" \
            "$im_ms" "$im_cpu" "$im_psnr" "$(kb "$gif")" "$wall_ratio" "$cpu_ratio" "$gain"
        if [[ $path == "no dithering" ]] &&
            ! awk -v w="$wall_ratio" -v c="$cpu_ratio" -v g="$gain" 'BEGIN { exit !(w < 1 && c < 1 && g >= 0) }'; then
            met=no
        fi
    done
done
if [[ $met == yes ]]; then
    echo "goal met: without dithering, faster (ratios < 1) at equal or better PSNR on every input"
else
    echo "goal missed: without dithering, slower or lower PSNR on some input (see the rows above)"
fi
