#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest: the full
# build on the offscreen platform, then the widget-free library under ASan+UBSan.
set -euo pipefail
source "$(dirname "$0")/build-aux/setup.sh"
install_missing
configure_and_build "$BUILD_DIR"
export QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1
ctest --test-dir "$BUILD_DIR" --output-on-failure -j2

asan_dir="${BUILD_DIR}-asan"
configure_and_build "$asan_dir" -DPAGELORN_CORE_ONLY=ON -DPAGELORN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$asan_dir" --output-on-failure -j2
