# The fuzz targets of the modules above the engine (tests/fuzz, built with
# -DVEXALO_FUZZ=ON) link those modules too: the image readers, vexalo-lib's
# names and library writer, the page writers, and vexalo-render's command
# line. Deferred until render_out.cmake has made the page writers' library.
function(vexalo_link_tool_fuzzers)
  if(TARGET fuzz_image)
    target_link_libraries(fuzz_image PRIVATE vexalo_image)
  endif()
  if(TARGET fuzz_lib_names)
    target_link_libraries(fuzz_lib_names PRIVATE vexalo_library)
  endif()
  if(TARGET fuzz_page_writers AND TARGET vexalo_render_out)
    target_compile_options(vexalo_render_out PRIVATE -fsanitize=fuzzer-no-link)
    target_link_libraries(fuzz_page_writers PRIVATE vexalo_render_out vexalo_render)
    # fontconfig's lifelong caches are no leak of the writers.
    target_sources(fuzz_page_writers PRIVATE ${CMAKE_SOURCE_DIR}/cmake/lsan_fontconfig.cpp)
  endif()
  if(TARGET fuzz_render_options)
    target_sources(fuzz_render_options PRIVATE
                   ${CMAKE_SOURCE_DIR}/tools/vexalo-render/options.cpp
                   ${CMAKE_SOURCE_DIR}/tools/vexalo-render/page_options.cpp
                   ${CMAKE_SOURCE_DIR}/tools/vexalo-render/output_files.cpp)
    target_link_libraries(fuzz_render_options PRIVATE vexalo_render)
  endif()
endfunction()
if(VEXALO_FUZZ)
  cmake_language(DEFER CALL vexalo_link_tool_fuzzers)
endif()
