# The renderer's interpreters and page model: a library without screen code,
# its command tables' tests (linked to it alone) and its fuzz target.
vexalo_module(vexalo_render render)

function(vexalo_render_tests)
  vexalo_test_suite(render_tests render vexalo_render)
endfunction()
# tests.cmake, which defines the suites, is read after this fragment.
cmake_language(DEFER CALL vexalo_render_tests)

if(VEXALO_FUZZ)
  target_compile_options(vexalo_render PRIVATE -fsanitize=fuzzer-no-link)
  if(TARGET fuzz_render)
    target_link_libraries(fuzz_render PRIVATE vexalo_render)
  endif()
endif()
