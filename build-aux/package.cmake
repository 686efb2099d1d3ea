# The Debian package, made by ./package.sh (cpack -G DEB in a tree configured
# for /usr). It holds what the install rules install: the program, its modules,
# pagelorn-compress, the shipped data, the desktop file, the icon and the
# manual pages; tests, benchmarks and pagelorn-perft have no install rule.
# The editing component is linked in statically, so the package does not
# depend on the system's QScintilla.
#
# The program keeps its settings in the user's own folders and the package
# has no maintainer scripts: removing or upgrading it never touches them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pagelorn)
set(CPACK_PACKAGE_VENDOR Pagelorn)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "HTML editor for hand-written web pages")
set(CPACK_PACKAGE_DESCRIPTION
    "Pagelorn opens each page in an editor with a preview tab and inserts HTML at
the caret from tag dialogs, script samples, templates, wizards and themes.
Around the editor stand an HTML compressor (also as pagelorn-compress), an FTP
uploader, a quick e-mail window, GIF tools, media players and a chess game.")
set(CPACK_PACKAGE_CONTACT "Pagelorn <info@pagelorn.org>")
set(CPACK_PACKAGE_INSTALL_DIRECTORY pagelorn)
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_STRIP_FILES ON)

# pagelorn_<version>_<arch>.deb
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the binaries link, worked out by dpkg-shlibdeps. Qt's plugins
# are not linked: the SVG icon engine (the program's icons) is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-image-formats-plugins, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)

include(CPack)
