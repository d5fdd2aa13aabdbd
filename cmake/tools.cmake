# vexalo-catalog, the command-line catalogue printer, and the tests that run
# it as a user would.
file(GLOB vexalo_catalog_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/vexalo-catalog/*.cpp)
add_executable(vexalo-catalog ${vexalo_catalog_srcs})
target_link_libraries(vexalo-catalog PRIVATE vexalo_print vexalo_ui)
install(TARGETS vexalo-catalog RUNTIME DESTINATION bin)

# The suite is made by tests.cmake, which comes after this fragment.
function(vexalo_tools_tests)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/tools/*.cpp)
  if(NOT srcs)
    return()
  endif()
  list(FILTER vexalo_catalog_srcs EXCLUDE REGEX "/main\\.cpp$")
  vexalo_test_suite(tools_tests tools vexalo_print vexalo_ui vexalo_test_support)
  target_sources(tools_tests PRIVATE ${vexalo_catalog_srcs})
  add_dependencies(tools_tests vexalo-catalog printer_file)
endfunction()
cmake_language(DEFER CALL vexalo_tools_tests)
