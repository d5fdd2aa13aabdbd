# Functions the other fragments share; this one is read before them.

# A data file the program ships, compiled at build time by a tool of this
# build: `<tool> <source> -o share/vexalo/<file>` in the build tree, under
# <target> (built by default), and installed beside the program.
function(vexalo_shipped_file target tool source file comment)
  set(dir ${CMAKE_BINARY_DIR}/share/vexalo)
  add_custom_command(
    OUTPUT ${dir}/${file}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${tool} ${source} -o ${dir}/${file}
    DEPENDS ${tool} ${source}
    COMMENT "${comment}")
  add_custom_target(${target} ALL DEPENDS ${dir}/${file})
  install(FILES ${dir}/${file} DESTINATION ${CMAKE_INSTALL_DATADIR}/vexalo)
endfunction()

# Makes a test suite depend on the given targets, so that asking for the
# suite alone builds what it runs. The suites are defined by a later
# fragment, so this waits for the end of the configuration; a suite that is
# not built then is passed over.
function(vexalo_suite_needs suite)
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL vexalo_add_suite_dependencies [[${suite}]] ${ARGN})")
endfunction()

function(vexalo_add_suite_dependencies suite)
  if(TARGET ${suite})
    add_dependencies(${suite} ${ARGN})
  endif()
endfunction()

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
