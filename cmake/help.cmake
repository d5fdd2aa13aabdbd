# The help compiler and the help file it builds from data/help/. The
# compiler needs only the file reader and the source format, not the kit.
add_library(vexalo_help_source STATIC
  ${CMAKE_SOURCE_DIR}/help/help_file.cpp
  ${CMAKE_SOURCE_DIR}/help/help_carets.cpp
  ${CMAKE_SOURCE_DIR}/help/help_source.cpp)
target_include_directories(vexalo_help_source PUBLIC ${CMAKE_SOURCE_DIR})

add_executable(vexalo-hlp tools/vexalo-hlp/main.cpp)
target_link_libraries(vexalo-hlp PRIVATE vexalo_help_source)

set(VEXALO_HELP_SOURCE ${CMAKE_SOURCE_DIR}/data/help/vexalo_help.txt)
set(VEXALO_HELP_FILE ${CMAKE_BINARY_DIR}/share/vexalo/VEXALO.HLP)
add_custom_command(
  OUTPUT ${VEXALO_HELP_FILE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/share/vexalo
  COMMAND vexalo-hlp ${VEXALO_HELP_SOURCE} -o ${VEXALO_HELP_FILE}
  DEPENDS vexalo-hlp ${VEXALO_HELP_SOURCE}
  COMMENT "Compiling the help file VEXALO.HLP")
add_custom_target(help_file ALL DEPENDS ${VEXALO_HELP_FILE})
install(FILES ${VEXALO_HELP_FILE} DESTINATION share/vexalo)
# The end-to-end tests run the program with the help file just built.
if(TARGET e2e_tests)
  add_dependencies(e2e_tests help_file)
endif()
# The help tests run the compiler, so asking for them alone builds it too.
# Deferred to the end of the configuration, when the test targets exist.
function(vexalo_help_test_dependencies)
  if(TARGET help_tests)
    add_dependencies(help_tests vexalo-hlp help_file)
  endif()
endfunction()
cmake_language(DEFER CALL vexalo_help_test_dependencies)
