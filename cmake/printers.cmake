# The printer-definition compiler and the shipped VEXALO.CFP it builds from
# data/printers.txt. The compiler needs only the readable form, not the kit.
add_executable(vexalo-cfp tools/vexalo-cfp/main.cpp ${CMAKE_SOURCE_DIR}/printer/cfp_source.cpp)
target_include_directories(vexalo-cfp PRIVATE ${CMAKE_SOURCE_DIR})

set(VEXALO_PRINTER_SOURCE ${CMAKE_SOURCE_DIR}/data/printers.txt)
set(VEXALO_PRINTER_FILE ${CMAKE_BINARY_DIR}/share/vexalo/VEXALO.CFP)
add_custom_command(
  OUTPUT ${VEXALO_PRINTER_FILE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/share/vexalo
  COMMAND vexalo-cfp ${VEXALO_PRINTER_SOURCE} -o ${VEXALO_PRINTER_FILE}
  DEPENDS vexalo-cfp ${VEXALO_PRINTER_SOURCE}
  COMMENT "Compiling the printer definitions VEXALO.CFP")
add_custom_target(printer_file ALL DEPENDS ${VEXALO_PRINTER_FILE})
install(FILES ${VEXALO_PRINTER_FILE} DESTINATION share/vexalo)

# The printer tests read the built file; the test suites are defined after
# this fragment, so the dependency is added once they exist.
function(vexalo_printer_tests_need_file)
  if(TARGET printer_tests)
    add_dependencies(printer_tests printer_file)
  endif()
endfunction()
cmake_language(DEFER CALL vexalo_printer_tests_need_file)
