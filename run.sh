#!/usr/bin/env bash
# Installs what is missing, builds and starts Pagelorn. Arguments go to the program.
set -euo pipefail
source "$(dirname "$0")/build-aux/setup.sh"
install_missing
configure_and_build "$BUILD_DIR"
exec "$BUILD_DIR/pagelorn" "$@"
