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
                             VEXALO_PROJECT_VERSION="${PROJECT_VERSION}")
  foreach(dep ${vexalo_program_names} man_pages help_file printer_file demo_libraries)
    if(TARGET ${dep})
      add_dependencies(install_tests ${dep})
    endif()
  endforeach()
endfunction()
cmake_language(DEFER CALL vexalo_define_install_tests)
