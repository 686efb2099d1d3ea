#!/bin/sh
# Runs the page-check benchmark on a private X server when none is given.
# usage: check_bench.sh <build dir> [pages] [--folder-only]
set -eu
build=${1:?build dir}
shift
exe="$build/bench/check/pagelorn_check_bench"
if [ -n "${DISPLAY:-}" ]; then
    exec "$exe" "$@"
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$exe" "$@"
