# Sourced by the editor benchmarks: makes sure there is an X server to measure
# on. Keeps $DISPLAY when set; otherwise starts an Xvfb on a free display
# number (the server picks it with -displayfd); stop_display ends that one.
bench_xvfb_pid=""
ensure_display() {
    # Measured on the X server, never on the offscreen platform.
    unset QT_QPA_PLATFORM
    if [ -n "${DISPLAY:-}" ]; then
        return
    fi
    if ! command -v Xvfb >/dev/null; then
        echo "installing xvfb ..." >&2
        local sudo=()
        [ "$(id -u)" -eq 0 ] || sudo=(sudo)
        flock /tmp/apt.lock "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
            apt-get install -y -qq --no-install-recommends xvfb >&2
    fi
    local fifo
    fifo=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    bench_xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$fifo" ] && break
        sleep 0.1
    done
    export DISPLAY=":$(head -n1 "$fifo")"
    rm -f "$fifo"
}

stop_display() {
    if [ -n "$bench_xvfb_pid" ]; then
        kill "$bench_xvfb_pid" 2>/dev/null || true
    fi
}
