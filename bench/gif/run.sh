#!/usr/bin/env bash
# Encodes 100 true-colour 320x240 frames into one animated GIF with Pagelorn's
# GIF model and with ImageMagick's convert, alternating the two, and prints the
# median times, their ratio and the PSNR of each result against the frames.
#
#   bench/gif/run.sh [BUILD_DIR]
#
# Uses $PAGELORN_GIF_BENCH if set, else BUILD_DIR/bench/gif/pagelorn-gif-bench
# (configuring and building a core-only release tree in BUILD_DIR if needed).
# Installs imagemagick when /usr/bin/convert is missing. Work files go to BUILD_DIR/bench-gif.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$(realpath -m "${1:-$root/build-bench}")"
work="$build/bench-gif"
runs="${BENCH_RUNS:-5}"
frames_wanted="${BENCH_FRAMES:-100}"
mkdir -p "$work"

ours="${PAGELORN_GIF_BENCH:-$build/bench/gif/pagelorn-gif-bench}"
if [[ ! -x "$ours" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPAGELORN_CORE_ONLY=ON \
        -DPAGELORN_TESTS=OFF -DPAGELORN_BENCH=ON >/dev/null
    cmake --build "$build" -j2 --target pagelorn-gif-bench >/dev/null
fi

# The packaged binary itself, so nothing placed earlier on PATH is timed instead.
convert="${IM_CONVERT:-/usr/bin/convert}"
if [[ ! -x "$convert" ]]; then
    echo "installing imagemagick ..." >&2
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" flock /tmp/apt.lock apt-get install -y -qq --no-install-recommends imagemagick >&2
fi

frames_dir="$work/frames"
if [[ $(find "$frames_dir" -name 'frame*.png' 2>/dev/null | wc -l) -ne $frames_wanted ]]; then
    rm -rf "$frames_dir"
    "$ours" generate "$frames_dir" "$frames_wanted"
fi
mapfile -t frames < <(find "$frames_dir" -name 'frame*.png' | sort)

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

ours_times=()
im_times=()
for ((i = 0; i < runs; ++i)); do
    ours_times+=("$(timed "$ours" encode "$work/pagelorn.gif" "${frames[@]}")")
    im_times+=("$(timed "$convert" -delay 10 -loop 0 "${frames[@]}" "$work/imagemagick.gif")")
done

ours_ms=$(printf '%s\n' "${ours_times[@]}" | cut -d' ' -f1 | median)
im_ms=$(printf '%s\n' "${im_times[@]}" | cut -d' ' -f1 | median)
ours_cpu=$(printf '%s\n' "${ours_times[@]}" | cut -d' ' -f2 | median)
im_cpu=$(printf '%s\n' "${im_times[@]}" | cut -d' ' -f2 | median)
ours_psnr=$("$ours" psnr "$work/pagelorn.gif" "${frames[@]}")
im_psnr=$("$ours" psnr "$work/imagemagick.gif" "${frames[@]}")
ours_kb=$(($(stat -c %s "$work/pagelorn.gif") / 1024))
im_kb=$(($(stat -c %s "$work/imagemagick.gif") / 1024))

echo "GIF encoding: ${#frames[@]} true-colour 320x240 frames, median of $runs alternating runs"
printf '%-22s %10s %10s %10s %10s\n' tool "wall ms" "CPU ms" "PSNR dB" "size KB"
printf '%-22s %10s %10s %10s %10s\n' pagelorn "$ours_ms" "$ours_cpu" "$ours_psnr" "$ours_kb"
printf '%-22s %10s %10s %10s %10s\n' "ImageMagick convert" "$im_ms" "$im_cpu" "$im_psnr" "$im_kb"
awk -v a="$ours_ms" -v b="$im_ms" -v c="$ours_cpu" -v d="$im_cpu" \
    'BEGIN { printf "ratio pagelorn/convert: wall %.2f, CPU %.2f\n", a / (b ? b : 1), c / (d ? d : 1) }'
awk -v a="$ours_psnr" -v b="$im_psnr" 'BEGIN { printf "goal: faster (ratio < 1) and PSNR at least as good: %s\n", (a >= b ? "PSNR met" : "PSNR missed") }'
