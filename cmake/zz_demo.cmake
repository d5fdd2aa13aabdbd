# The demo folder of `make run`: the program is started there with the
# shipped help and printer files beside it and, when their generator is
# built, sample libraries of every family.
set(VEXALO_DEMO_DIR ${CMAKE_BINARY_DIR}/demo)
set(vexalo_demo_commands COMMAND ${CMAKE_COMMAND} -E make_directory ${VEXALO_DEMO_DIR})
set(vexalo_demo_depends)
if(TARGET vexalo)
  list(APPEND vexalo_demo_depends vexalo)
endif()
if(TARGET help_file)
  list(APPEND vexalo_demo_depends help_file)
  list(APPEND vexalo_demo_commands COMMAND ${CMAKE_COMMAND} -E copy_if_different
       ${CMAKE_BINARY_DIR}/share/vexalo/VEXALO.HLP ${VEXALO_DEMO_DIR}/VEXALO.HLP)
endif()
if(TARGET printer_file)
  list(APPEND vexalo_demo_depends printer_file)
  list(APPEND vexalo_demo_commands COMMAND ${CMAKE_COMMAND} -E copy_if_different
       ${CMAKE_BINARY_DIR}/share/vexalo/VEXALO.CFP ${VEXALO_DEMO_DIR}/VEXALO.CFP)
endif()
if(TARGET demo_libraries)
  list(APPEND vexalo_demo_depends demo_libraries)
endif()
add_custom_target(demo ${vexalo_demo_commands}
  COMMENT "Preparing the demo folder ${VEXALO_DEMO_DIR}")
if(vexalo_demo_depends)
  add_dependencies(demo ${vexalo_demo_depends})
endif()
