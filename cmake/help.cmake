# The help compiler and the help file it builds from data/help/. The
# compiler needs only the file reader and the source format
# (vexalo_help_source), not the kit.

add_executable(vexalo-hlp tools/vexalo-hlp/main.cpp)
target_link_libraries(vexalo-hlp PRIVATE vexalo_help_source vexalo_platform vexalo_version)
install(TARGETS vexalo-hlp RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

vexalo_shipped_file(help_file vexalo-hlp ${CMAKE_SOURCE_DIR}/data/help/vexalo_help.txt VEXALO.HLP
  "Compiling the help file VEXALO.HLP")
# The end-to-end tests run the program with the help file just built.
if(TARGET e2e_tests)
  add_dependencies(e2e_tests help_file)
endif()
# The help tests run the compiler, so asking for them alone builds it too.
vexalo_suite_needs(help_tests vexalo-hlp help_file)
