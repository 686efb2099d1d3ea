# Sourced by the editor benchmarks: makes sure there is an X server to measure
# on. Keeps $DISPLAY when set; otherwise starts an Xvfb on a free display
# number (the server picks it with -displayfd); stop_display ends that one.
bench_xvfb_pid=""

# Installs Debian packages, one benchmark at a time.
bench_install() {
    echo "installing $* ..." >&2
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    flock /tmp/apt.lock "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "$@" >&2
}

# What the benchmarks that compare with Geany need: Geany, and the headers of
# the X extensions their probes are built with.
ensure_peer_tools() {
    local missing=()
    command -v geany >/dev/null || missing+=(geany)
    [ -e /usr/include/X11/extensions/Xdamage.h ] || missing+=(libxdamage-dev)
    [ -e /usr/include/X11/extensions/XTest.h ] || missing+=(libxtst-dev)
    if ((${#missing[@]})); then
        bench_install "${missing[@]}"
    fi
}
ensure_display() {
    # Measured on the X server, never on the offscreen platform.
    unset QT_QPA_PLATFORM
    if [ -n "${DISPLAY:-}" ]; then
        return
    fi
    command -v Xvfb >/dev/null || bench_install xvfb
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
