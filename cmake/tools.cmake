# vexalo-catalog, the command-line catalogue printer, and the tests that run
# it as a user would (tests.cmake, which defines the suites, comes first).
file(GLOB vexalo_catalog_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/vexalo-catalog/*.cpp)
add_executable(vexalo-catalog ${vexalo_catalog_srcs})
# The C++ runtime linked in: a catalogue is one short process, and binding
# the shared runtime's symbols at every start costs it more than the copy.
if(NOT VEXALO_SANITIZE AND NOT VEXALO_FUZZ)
  target_link_options(vexalo-catalog PRIVATE -static-libstdc++ -static-libgcc)
endif()
target_link_libraries(vexalo-catalog PRIVATE vexalo_engine vexalo_version)
install(TARGETS vexalo-catalog RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

vexalo_test_suite(tools_tests tools vexalo_engine vexalo_test_support util)
if(TARGET tools_tests)
  add_dependencies(tools_tests vexalo-catalog vexalo-cfp vexalo-hlp printer_file)
endif()
# The tests of every tool's failing output run the renderer too.
vexalo_suite_needs(tools_tests vexalo-render)
