# The printer-definition compiler and the shipped VEXALO.CFP it builds from
# data/printers.txt. The compiler needs only the readable form, not the kit.
add_executable(vexalo-cfp tools/vexalo-cfp/main.cpp ${CMAKE_SOURCE_DIR}/printer/cfp_source.cpp)
target_include_directories(vexalo-cfp PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(vexalo-cfp PRIVATE vexalo_version)
install(TARGETS vexalo-cfp RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

vexalo_shipped_file(printer_file vexalo-cfp ${CMAKE_SOURCE_DIR}/data/printers.txt VEXALO.CFP
  "Compiling the printer definitions VEXALO.CFP")
# The printer tests read the built file.
vexalo_suite_needs(printer_tests printer_file)
