#!/usr/bin/env bash
# Builds the Debian package pagelorn_<version>_<arch>.deb into this folder:
# installs what is missing, builds a tree configured for /usr (BUILD_DIR-package)
# and packs it with CPack. Install it with: apt install ./pagelorn_*.deb
set -euo pipefail
source "$(dirname "$0")/build-aux/setup.sh"
install_missing
package_dir="${BUILD_DIR}-package"
configure_and_build "$package_dir" -DCMAKE_INSTALL_PREFIX=/usr -DPAGELORN_TESTS=OFF
(cd "$package_dir" && cpack -G DEB >/dev/null)
deb="$(cd "$package_dir" && ls -t pagelorn_*.deb | head -n1)"
mv -f "$package_dir/$deb" "$here/$deb"
echo "$here/$deb"
