# One GoogleTest executable per test folder; every .cpp in it is a test file.
enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)

function(vexalo_test_suite name dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  # Each test program runs in a fresh folder of its own (tests/own_folder.cpp).
  add_executable(${name} ${srcs} ${CMAKE_SOURCE_DIR}/tests/own_folder.cpp)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    VEXALO_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
    VEXALO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    VEXALO_BUILD_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "LANG=C.UTF-8;TERM=xterm-256color")
endfunction()

# The suites of the engine's layers link no screen: the kit only where a
# test looks at the error box a message of the layer opens in the program.
vexalo_test_suite(base_tests base vexalo_base)
vexalo_test_suite(kit_tests kit vexalo_kit)
vexalo_test_suite(platform_tests platform vexalo_platform)
vexalo_test_suite(printer_tests printer vexalo_engine vexalo_kit)
vexalo_test_suite(config_tests config vexalo_config vexalo_kit)
vexalo_test_suite(print_tests print vexalo_print)
vexalo_test_suite(help_tests help vexalo_help vexalo_ui)
vexalo_test_suite(ui_tests ui vexalo_ui)
