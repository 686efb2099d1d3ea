#!/usr/bin/env bash
# Installs the Debian packages that are missing, then configures and builds.
# Sourced by run.sh and test.sh; BUILD_DIR may be set by the caller.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$here/build}"
# Paths relative to the checkout let ccache reuse objects across clones.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$here}"

install_missing() {
    local wanted missing=()
    mapfile -t wanted < <(grep -vE '^\s*(#|$)' "$here/build-aux/packages.txt" "$@")
    for p in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
    done
    if ((${#missing[@]})); then
        echo "Installing: ${missing[*]}"
        local sudo=()
        [ "$(id -u)" -eq 0 ] || sudo=(sudo)
        "${sudo[@]}" apt-get update -qq
        # Packages such as openssh-server would start their system service;
        # the tests start their own, so the service is kept from starting.
        local policy=/usr/sbin/policy-rc.d own_policy=0
        if [ ! -e "$policy" ]; then
            printf '#!/bin/sh\nexit 101\n' | "${sudo[@]}" tee "$policy" >/dev/null
            "${sudo[@]}" chmod 755 "$policy"
            own_policy=1
        fi
        local status=0
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" || status=$?
        if ((own_policy)); then
            "${sudo[@]}" rm -f "$policy"
        fi
        return "$status"
    fi
}

configure_and_build() {
    local dir="$1"
    shift
    cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
    cmake --build "$dir"
}
