# The renderer's interpreters and page model: a library without screen code,
# its command tables' tests (linked to it alone) and its fuzz target.
vexalo_module(vexalo_render render)

# The shipped printers' source is built into the renderer, which reads each
# printer's language from it: a printer renamed there keeps its language.
file(READ ${CMAKE_SOURCE_DIR}/data/printers.txt vexalo_printers_source)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/printers.txt)
configure_file(${CMAKE_SOURCE_DIR}/cmake/printers_source.cpp.in
               ${CMAKE_BINARY_DIR}/generated/printers_source.cpp @ONLY)
target_sources(vexalo_render PRIVATE ${CMAKE_BINARY_DIR}/generated/printers_source.cpp)
target_link_libraries(vexalo_render PUBLIC vexalo_printer PkgConfig::LIBPNG)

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

# The round trip of every shipped printer definition: catalogues printed by
# vexalo-catalog from the demo libraries, read back by the stream decoder
# and rendered.
function(vexalo_render_catalogue_tests)
  vexalo_test_suite(render_catalogue_tests render_catalogue vexalo_render vexalo_test_support
                    vexalo_printer util)
  if(TARGET render_catalogue_tests)
    target_sources(render_catalogue_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/tools/tool_run.cpp
                   ${CMAKE_SOURCE_DIR}/tests/render/recording_sink.cpp
                   ${CMAKE_SOURCE_DIR}/tests/render/real_readers.cpp)
    target_link_libraries(render_catalogue_tests PRIVATE vexalo_render_out PkgConfig::LIBPNG)
    add_dependencies(render_catalogue_tests vexalo-catalog vexalo-render printer_file
                     demo_libraries)
  endif()
endfunction()
cmake_language(DEFER CALL vexalo_render_catalogue_tests)

# Whatever links the renderer may draw text through fontconfig: in sanitizer
# builds each such program and test carries the leak report's exception for
# fontconfig's lifelong caches.
if(VEXALO_SANITIZE)
  target_sources(vexalo_render INTERFACE ${CMAKE_SOURCE_DIR}/cmake/lsan_fontconfig.cpp)
endif()
