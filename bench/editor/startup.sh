#!/usr/bin/env bash
# Time from process start to the first shown frame, and the memory then.
# Usage: bench/editor/startup.sh BUILD_DIR [RUNS]
set -euo pipefail
build="${1:-build}"
runs="${2:-10}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" XDG_RUNTIME_DIR="$tmp/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
[ -n "${DISPLAY:-}" ] || export QT_QPA_PLATFORM=offscreen
best=999999
for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    out=$(PAGELORN_STARTUP_PROBE=1 "$build/pagelorn")
    shown=$(sed -n 's/.*shown_at_ns=\([0-9]*\).*/\1/p' <<<"$out")
    rss=$(sed -n 's/.*rss_kb=\([0-9]*\).*/\1/p' <<<"$out")
    webengine=$(sed -n 's/.*webengine_loaded=\([a-z]*\).*/\1/p' <<<"$out")
    ms=$(( (shown - start) / 1000000 ))
    (( ms < best )) && best=$ms
    last_rss=$rss
done
echo "start-up to first shown frame: best ${best} ms of $runs runs (goal 250 ms)"
echo "memory at first frame: $(( last_rss / 1024 )) MiB resident (goal 60 MiB)"
echo "WebEngine libraries mapped at first frame: $webengine"
