#!/usr/bin/env bash
# installed_package.sh BUILD_DIR PREFIX LIBDIR
# Installs the build into a throw-away root as the package holds it, then runs
# the installed commands from there and checks that every file the installed
# program reads at run time lies where it looks for it.
set -uo pipefail
build="$1" prefix="$2" libdir="$3"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

if ! DESTDIR="$root/image" cmake --install "$build" >"$root/install.log" 2>&1; then
    cat "$root/install.log"
    echo "FAIL: cmake --install"
    exit 1
fi
usr="$root/image$prefix"
bin="$usr/bin"
# The installed program must not lean on the build tree or the test set-up.
unset PAGELORN_DATA_DIR PAGELORN_MODULE_DIR
export XDG_CONFIG_HOME="$root/home/config" XDG_DATA_HOME="$root/home/data"
export XDG_CACHE_HOME="$root/home/cache" XDG_RUNTIME_DIR="$root/home/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# The commands.
version="$("$bin/pagelorn" --version)" || fail "pagelorn --version exits with $?"
[[ "$version" =~ ^pagelorn\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "pagelorn --version printed \"$version\""

printf '<HTML>\r\n<BODY  BGCOLOR="#FFFFFF">\r\n\r\n\r\n<P ALIGN="center">Hello</P>\r\n</BODY>\r\n</HTML>\r\n' \
    >"$root/page.htm"
if "$bin/pagelorn-compress" "$root/page.htm" "$root/small.htm"; then
    grep -q Hello "$root/small.htm" || fail "pagelorn-compress lost the page's text"
    [ "$(stat -c %s "$root/small.htm")" -lt "$(stat -c %s "$root/page.htm")" ] ||
        fail "pagelorn-compress did not shrink the page"
else
    fail "pagelorn-compress exits with $?"
fi
"$bin/pagelorn-compress" >/dev/null 2>&1
[ $? -eq 2 ] || fail "pagelorn-compress without arguments does not exit with 2"

# The installed program starts (offscreen) and shows its frame.
probe="$(PAGELORN_STARTUP_PROBE=1 timeout 120 "$bin/pagelorn" 2>"$root/start.log")"
[[ "$probe" == shown_at_ns=* ]] || {
    cat "$root/start.log"
    fail "the installed pagelorn did not show its window"
}

# Run-time files, where the installed program looks: shipped data in
# ../share/pagelorn beside the binary; the browser module in ../LIBDIR/pagelorn
# beside it; the video decoder in the installed module folder. Templates and
# samples are compiled into the program.
data="$bin/../share/pagelorn"
[ -s "$data/help.htm" ] || fail "no help page in $data"
for n in $(seq -w 1 16); do
    [ -s "$data/themes/theme$n.zip" ] || fail "no theme archive theme$n.zip in $data/themes"
done
[ -f "$bin/../$libdir/pagelorn/pagelorn_webview.so" ] || fail "no browser module"
[ -f "$usr/$libdir/pagelorn/pagelorn_ffmpeg.so" ] || fail "no video decoder module"

# The desktop file starts the installed command, is registered for HTML and
# names an installed icon.
desktop="$usr/share/applications/pagelorn.desktop"
if [ -f "$desktop" ]; then
    exec_cmd="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")"
    [ -x "$bin/$exec_cmd" ] || fail "the desktop file runs \"$exec_cmd\", which is not installed"
    grep -Eq '^MimeType=(.*;)?text/html;' "$desktop" || fail "the desktop file is not registered for text/html"
    icon="$(sed -n 's/^Icon=//p' "$desktop")"
    [ -f "$usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no icon \"$icon\""
else
    fail "no desktop file"
fi

# A manual page for every command, and nothing of the tests or benchmarks.
for cmd in "$bin"/*; do
    name="$(basename "$cmd")"
    gzip -t "$usr/share/man/man1/$name.1.gz" 2>/dev/null || fail "no manual page for $name"
done
stray="$(find "$root/image" -name '*test*' -o -name '*bench*' -o -name 'pagelorn-perft' -o -name '*.a')"
[ -z "$stray" ] || fail "installed beside the program: $stray"

[ "$failures" -eq 0 ] && echo "The installed program and its files are in place."
exit $((failures > 0))
