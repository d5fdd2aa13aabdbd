# kitdemo, the small program on the kit, and the end-to-end tests that drive
# real binaries in a pseudo-terminal read back through libvterm.
add_executable(kitdemo ${CMAKE_SOURCE_DIR}/tools/kitdemo/main.cpp)
target_link_libraries(kitdemo PRIVATE vexalo_kit)

pkg_check_modules(VTERM REQUIRED IMPORTED_TARGET vterm)
# tests.cmake comes after this fragment; both ask for the same things.
enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)

file(GLOB e2e_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/*.cpp)
# In a fresh folder of its own, as every test program (tests/own_folder.cpp).
add_executable(e2e_tests ${e2e_srcs} ${CMAKE_SOURCE_DIR}/tests/own_folder.cpp)
target_include_directories(e2e_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(e2e_tests PRIVATE PkgConfig::VTERM util GTest::gtest GTest::gtest_main)
target_compile_definitions(e2e_tests PRIVATE
  VEXALO_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
  VEXALO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  VEXALO_BUILD_DIR="${CMAKE_BINARY_DIR}")
# The tests start the binaries, so building the tests builds those too.
add_dependencies(e2e_tests kitdemo)
if(TARGET vexalo)
  add_dependencies(e2e_tests vexalo)
endif()
gtest_discover_tests(e2e_tests DISCOVERY_MODE PRE_TEST
  PROPERTIES ENVIRONMENT "LANG=C.UTF-8;TERM=xterm-256color")
