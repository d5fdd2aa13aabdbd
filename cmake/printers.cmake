# The printer-definition compiler and the shipped VEXALO.CFP it builds from
# data/printers.txt. The compiler needs only the printer layer, not the kit.
add_executable(vexalo-cfp tools/vexalo-cfp/main.cpp)
target_link_libraries(vexalo-cfp PRIVATE vexalo_printer vexalo_version)
install(TARGETS vexalo-cfp RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

vexalo_shipped_file(printer_file vexalo-cfp ${CMAKE_SOURCE_DIR}/data/printers.txt VEXALO.CFP
  "Compiling the printer definitions VEXALO.CFP")
# The printer tests read the built file.
vexalo_suite_needs(printer_tests printer_file)
