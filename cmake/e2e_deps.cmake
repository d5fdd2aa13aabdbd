# What the end-to-end tests of printing, configuration and the shell need
# beside the program: the shipped printer file, the command-line catalogue
# printer when it is built, and the in-process catalogue code with the stream
# decoder, against which the program's printer output is compared.
if(TARGET e2e_tests)
  function(vexalo_e2e_deps)
    foreach(dep printer_file vexalo-catalog)
      if(TARGET ${dep})
        add_dependencies(e2e_tests ${dep})
      endif()
    endforeach()
    if(TARGET vexalo_test_support)
      target_link_libraries(e2e_tests PRIVATE vexalo_test_support)
    endif()
  endfunction()
  cmake_language(DEFER CALL vexalo_e2e_deps)
endif()
