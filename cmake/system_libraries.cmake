# The system's libraries the build links, found once for every folder.
find_package(PkgConfig REQUIRED)
pkg_check_modules(NCURSESW REQUIRED IMPORTED_TARGET ncursesw)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo cairo-pdf cairo-ft freetype2)
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
pkg_check_modules(VTERM REQUIRED IMPORTED_TARGET vterm)
find_package(GTest REQUIRED)
include(GoogleTest)

# libarchive is loaded when a path first leads into an archive: the library
# module needs the name the installed library answers to, and the package
# names its package, which the shared-library scan cannot see.
pkg_check_modules(LIBARCHIVE REQUIRED IMPORTED_TARGET libarchive)
find_library(vexalo_libarchive_file NAMES archive HINTS ${LIBARCHIVE_LIBRARY_DIRS} REQUIRED)
execute_process(COMMAND objdump -p ${vexalo_libarchive_file} OUTPUT_VARIABLE vexalo_libarchive_dump)
string(REGEX MATCH "SONAME +([^\n ]+)" vexalo_libarchive_match "${vexalo_libarchive_dump}")
if(NOT CMAKE_MATCH_1)
  message(FATAL_ERROR "cannot tell the shared name of ${vexalo_libarchive_file}")
endif()
set(VEXALO_LIBARCHIVE_SONAME ${CMAKE_MATCH_1})
