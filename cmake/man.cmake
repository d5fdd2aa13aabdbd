# The manual pages: every man/NAME.N (roff with the man macros, N the
# section) is a page. @PROJECT_VERSION@ in a page becomes the version,
# @VEXALO_DATADIR@ the configured data directory and
# @VEXALO_DATA_DIRECTORIES@ the paragraphs on where the data files are
# looked for (man/data_directories.roff). The page is then compressed into
# share/man/manN/NAME.N.gz of the build tree and installed from there.
include(GNUInstallDirs)
# The order of the data directories, shared by the pages that name it.
file(READ ${CMAKE_SOURCE_DIR}/man/data_directories.roff VEXALO_DATA_DIRECTORIES)
string(CONFIGURE "${VEXALO_DATA_DIRECTORIES}" VEXALO_DATA_DIRECTORIES @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_SOURCE_DIR}/man/data_directories.roff)
file(GLOB vexalo_man_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/man/*.[1-9])
set(vexalo_man_pages)
foreach(source ${vexalo_man_sources})
  get_filename_component(name ${source} NAME)
  string(REGEX REPLACE "^.*\\.([1-9])$" "\\1" section ${name})
  set(page ${CMAKE_BINARY_DIR}/man/${name})
  set(packed ${CMAKE_BINARY_DIR}/share/man/man${section}/${name}.gz)
  configure_file(${source} ${page} @ONLY)
  add_custom_command(
    OUTPUT ${packed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/share/man/man${section}
    COMMAND sh -c "gzip -9n -c \"$0\" > \"$1\"" ${page} ${packed}
    DEPENDS ${page}
    VERBATIM)
  list(APPEND vexalo_man_pages ${packed})
  install(FILES ${packed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${vexalo_man_pages})

# Both formatters read every page without a warning.
enable_testing()
add_test(NAME man_pages_lint
  COMMAND sh ${CMAKE_SOURCE_DIR}/scripts/lint_man_pages.sh ${CMAKE_BINARY_DIR}/man)
