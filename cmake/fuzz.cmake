# libFuzzer targets: every tests/fuzz/fuzz_*.cpp, built only with
# -DVEXALO_FUZZ=ON and clang; `cmake --build . --target fuzz` builds them all.
add_custom_target(fuzz)
if(VEXALO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VEXALO_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++)")
  endif()
  foreach(lib vexalo_base vexalo_kit vexalo_platform vexalo_printer vexalo_config vexalo_print
              vexalo_help_source vexalo_help vexalo_ui)
    target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link)
  endforeach()
  # Drawing the screen compares nothing an input decides: without tracing
  # its comparisons the targets that drive screens run several times faster.
  set_source_files_properties(
    ${CMAKE_SOURCE_DIR}/kit/screen.cpp ${CMAKE_SOURCE_DIR}/kit/window.cpp
    ${CMAKE_SOURCE_DIR}/kit/window_border.cpp ${CMAKE_SOURCE_DIR}/kit/window_text.cpp
    ${CMAKE_SOURCE_DIR}/kit/headless.cpp
    PROPERTIES COMPILE_OPTIONS -fno-sanitize-coverage=trace-cmp)
  file(GLOB fuzz_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_*.cpp)
  foreach(src ${fuzz_srcs})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE vexalo_ui vexalo_print vexalo_help vexalo_printer vexalo_config)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    add_dependencies(fuzz ${name})
  endforeach()
endif()
