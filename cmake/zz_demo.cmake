# The demo folder of `make run`: the program is started there with the
# shipped help and printer files beside it and, when their generator is
# built, sample libraries of every family. Defined once every fragment has
# been read, so the targets it looks for exist whatever their file's name.
function(vexalo_define_demo)
  set(demo_dir ${CMAKE_BINARY_DIR}/demo)
  set(commands COMMAND ${CMAKE_COMMAND} -E make_directory ${demo_dir})
  set(depends)
  # The program, and the renderer that the demo's printer port feeds.
  foreach(program vexalo vexalo-render)
    if(TARGET ${program})
      list(APPEND depends ${program})
    endif()
  endforeach()
  if(TARGET help_file)
    list(APPEND depends help_file)
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy_if_different
         ${CMAKE_BINARY_DIR}/share/vexalo/VEXALO.HLP ${demo_dir}/VEXALO.HLP)
  endif()
  if(TARGET printer_file)
    list(APPEND depends printer_file)
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy_if_different
         ${CMAKE_BINARY_DIR}/share/vexalo/VEXALO.CFP ${demo_dir}/VEXALO.CFP)
  endif()
  if(TARGET demo_libraries)
    list(APPEND depends demo_libraries)
  endif()
  add_custom_target(demo ${commands} COMMENT "Preparing the demo folder ${demo_dir}")
  if(depends)
    add_dependencies(demo ${depends})
  endif()
endfunction()
cmake_language(DEFER CALL vexalo_define_demo)
