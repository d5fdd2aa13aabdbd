# Test support shared by the test suites (the printer stream decoder, the
# print environment): a library of its own on the engine, linked into
# print_tests, config_tests, printer_tests and ui_tests once tests.cmake has
# made them. Another suite links it the same way from its own fragment.
file(GLOB vexalo_test_support_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
add_library(vexalo_test_support STATIC ${vexalo_test_support_srcs})
target_include_directories(vexalo_test_support PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(vexalo_test_support PUBLIC vexalo_engine)

function(vexalo_print_link_test_support)
  foreach(suite print_tests config_tests printer_tests ui_tests)
    if(TARGET ${suite})
      target_link_libraries(${suite} PRIVATE vexalo_test_support)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER CALL vexalo_print_link_test_support)
