# Fails when the repository names a fixed download host. Run with
#   cmake -DSOURCE_DIR=<checkout> -P no_download_hosts.cmake
#
# What is read, and why:
# - Build files and scripts (CMakeLists.txt, *.cmake, everything in build-aux/,
#   *.sh, *.py, *.mjs, *.js and any file starting with "#!"): every address
#   with a host is an offender, loopback excepted (local test servers). The
#   build takes what it downloads from the machine's package configuration.
# - Sources (*.cpp, *.h, *.c, *.patch): an address is an offender when it names
#   an archive or a package pool (a .tar.*, .zip, .deb ... file, or /pool/ of a
#   mirror). Other addresses in sources are what the program shows or opens in
#   the user's browser (its home page, the preview's search page) or field text
#   in the tests; the build never fetches them.
# - Not read: prose (*.md), pages (*.htm, *.html: the help page and the tests'
#   fixture pages), resources/ (text the program inserts into the user's page)
#   and data/share/ (the shipped help page and theme archives), binaries, and
#   build trees inside the checkout (any folder holding a CMakeCache.txt).
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<checkout> -P no_download_hosts.cmake")
endif()

set(build_name_regex "(/CMakeLists\\.txt|\\.cmake|\\.cmake\\.in|\\.sh|\\.py|\\.mjs|\\.js)$")
set(source_name_regex "\\.(cpp|h|c|patch)$")
set(url_regex "(https?|ftp)://[A-Za-z0-9._~%-]+(:[0-9]+)?[^ \t\"'<>)]*")
set(loopback_regex "^(https?|ftp)://(localhost|127\\.[0-9.]+|\\[::1\\])([:/]|$)")
set(archive_regex "(/pool/|\\.(tar|tgz|tbz2|txz|zip|deb|rpm|whl|jar|7z)([./?#]|$)|\\.(gz|xz|bz2|zst)$)")

# The folders to walk: everything at the top but version control and build trees.
file(GLOB top RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*" "${SOURCE_DIR}/.*")
set(files "")
foreach(entry IN LISTS top)
  set(path "${SOURCE_DIR}/${entry}")
  if(entry MATCHES "^\\.(git|cache)$" OR EXISTS "${path}/CMakeCache.txt")
    continue()
  endif()
  if(IS_DIRECTORY "${path}")
    if(entry STREQUAL "resources")
      continue()
    endif()
    file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}" "${path}/*")
    list(APPEND files ${found})
  else()
    list(APPEND files "${entry}")
  endif()
endforeach()
list(FILTER files EXCLUDE REGEX "^data/share/|/__pycache__/")

set(offenders "")
set(read 0)
foreach(rel IN LISTS files)
  set(kind "")
  if(rel MATCHES "^build-aux/" OR "/${rel}" MATCHES "${build_name_regex}")
    set(kind build)
  elseif(rel MATCHES "${source_name_regex}")
    set(kind source)
  else()
    file(READ "${SOURCE_DIR}/${rel}" head LIMIT 2)
    if(head MATCHES "^#!")
      set(kind build)
    endif()
  endif()
  if(NOT kind)
    continue()
  endif()
  math(EXPR read "${read} + 1")
  file(STRINGS "${SOURCE_DIR}/${rel}" lines REGEX "(https?|ftp)://")
  foreach(line IN LISTS lines)
    string(REGEX MATCHALL "${url_regex}" urls "${line}")
    foreach(url IN LISTS urls)
      if(url MATCHES "${loopback_regex}")
        continue()
      endif()
      if(kind STREQUAL "build" OR url MATCHES "${archive_regex}")
        list(APPEND offenders "${rel}: ${url}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(offenders)
  list(JOIN offenders "\n  " shown)
  message(FATAL_ERROR "Fixed download addresses in the repository (take them from "
                      "the package configuration instead):\n  ${shown}")
endif()
message(STATUS "No fixed download address in ${read} build files, scripts and sources")
