#!/usr/bin/env bash
# Runs pagelorn_editor_bench on a real X server (an Xvfb of its own when there
# is no DISPLAY), then long_line.sh: typing in a 1 MB line against Geany.
# Usage: bench/editor/editor_bench.sh BUILD_DIR [--huge] [--no-spelling]
# [--editor-only] [--lists]
# Spelling is checked as you type unless --no-spelling is given.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(realpath "${1:-build}")"
shift || true
source "$here/xvfb.sh"
tmp=$(mktemp -d)
trap 'stop_display; rm -rf "$tmp"' EXIT
ensure_display
export XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" XDG_CACHE_HOME="$tmp/cache"
export XDG_RUNTIME_DIR="$tmp/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
"$build/bench/editor/pagelorn_editor_bench" "$@"
"$here/long_line.sh" "$build"
