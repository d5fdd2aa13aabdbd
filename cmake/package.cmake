# What every program shares about the release: the version header that
# --version prints from (link vexalo_version to use it).
configure_file(${CMAKE_SOURCE_DIR}/cmake/vexalo_version.h.in
               ${CMAKE_BINARY_DIR}/generated/vexalo_version.h @ONLY)
add_library(vexalo_version INTERFACE)
target_include_directories(vexalo_version INTERFACE ${CMAKE_BINARY_DIR}/generated)

# The programs a release installs, as far as this build has them.
set(vexalo_program_names vexalo vexalo-catalog vexalo-cfp vexalo-hlp vexalo-render vexalo-lib)

# The tests of the installed tree, the manual pages and the package: they
# install what the build made, so they need every program and shipped file.
function(vexalo_define_install_tests)
  vexalo_test_suite(install_tests install)
  if(NOT TARGET install_tests)
    return()
  endif()
  target_include_directories(install_tests PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(install_tests PRIVATE VEXALO_CMAKE="${CMAKE_COMMAND}"
                             VEXALO_CPACK="${CMAKE_CPACK_COMMAND}"
                             VEXALO_PROJECT_VERSION="${PROJECT_VERSION}")
  # The package of an optimised build is checked for its hardening.
  if(VEXALO_HARDENED)
    target_compile_definitions(install_tests PRIVATE VEXALO_HARDENED=1)
  endif()
  foreach(dep ${vexalo_program_names} man_pages help_file printer_file demo_libraries)
    if(TARGET ${dep})
      add_dependencies(install_tests ${dep})
    endif()
  endforeach()
endfunction()
cmake_language(DEFER CALL vexalo_define_install_tests)

# The Debian package, built by `make package` with CPack: the programs, the
# shipped files, the manual pages, and the copyright and changelog that a
# Debian package carries. Its dependencies are those of the libraries the
# programs link, as dpkg-shlibdeps finds them.
include(GNUInstallDirs)
set(VEXALO_MAINTAINER "Vexalo maintainers <maintainers@vexalo.example>"
    CACHE STRING "Who the package names as its maintainer")
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND gzip -9n -f -k ${CMAKE_BINARY_DIR}/packaging/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vexalo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the Vexalo team")
set(CPACK_PACKAGE_CONTACT ${VEXALO_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "print catalogues of clip-art libraries on a printer")
# Lines of the extended description as the control file shows them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Vexalo prints catalogues of clip-art libraries as printer bit-image\n"
  "graphics: every picture of a library, several side by side, each\n"
  "captioned with its name, under a header naming the library on every\n"
  "page. It reads the libraries of Print Shop, New Print Shop, PrintMaster\n"
  "and NewsMaster.\n"
  "\n"
  "vexalo is the menu-driven program for a terminal: printer, port, library\n"
  "directories and colours are set from its own screens, and F1 gives help\n"
  "everywhere. vexalo-catalog prints the same catalogue from the command\n"
  "line, and vexalo-render turns such a printer stream into PDF or PNG\n"
  "pages for those without the printer. vexalo-lib lists, checks, exports\n"
  "and builds libraries; vexalo-cfp and vexalo-hlp compile the printer\n"
  "definitions and the help text from readable sources and print them back.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VEXALO_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libarchive is opened when a path first leads into an archive, so the
# shared-library scan does not see it.
string(REGEX REPLACE "^lib(.*)\\.so\\.([0-9]+)$" "lib\\1\\2" vexalo_libarchive_package ${VEXALO_LIBARCHIVE_SONAME})
set(CPACK_DEBIAN_PACKAGE_DEPENDS ${vexalo_libarchive_package})
# The renderer asks fontconfig for this face for the captions it draws.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-dejavu-core)
include(CPack)
