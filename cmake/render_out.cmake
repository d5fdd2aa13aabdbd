# The page writers (PDF through cairo, PNG through libpng) and their
# helpers. Decided once every fragment has been read: when the interpreters'
# library globs the whole render/ folder, the writers' libraries are linked
# into it; otherwise they are a library of their own.
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo cairo-pdf)
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)

set(vexalo_render_out_srcs
  ${CMAKE_SOURCE_DIR}/render/dot_grids.cpp
  ${CMAKE_SOURCE_DIR}/render/cairo_text.cpp
  ${CMAKE_SOURCE_DIR}/render/pdf_writer.cpp
  ${CMAKE_SOURCE_DIR}/render/png_writer.cpp)

function(vexalo_define_render_out)
  if(TARGET vexalo_render)
    get_target_property(render_srcs vexalo_render SOURCES)
    list(REMOVE_ITEM render_srcs ${vexalo_render_out_srcs})
    set_target_properties(vexalo_render PROPERTIES SOURCES "${render_srcs}")
  endif()
  add_library(vexalo_render_out STATIC ${vexalo_render_out_srcs})
  target_include_directories(vexalo_render_out PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(vexalo_render_out PUBLIC PkgConfig::CAIRO PkgConfig::LIBPNG vexalo_cp437)

  # The program: the interpreters, the writers and the configuration reader;
  # no screen code.
  file(GLOB render_tool_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/vexalo-render/*.cpp)
  add_executable(vexalo-render ${render_tool_srcs})
  target_link_libraries(vexalo-render PRIVATE vexalo_render vexalo_render_out vexalo_engine vexalo_version)
  install(TARGETS vexalo-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()
cmake_language(DEFER CALL vexalo_define_render_out)

# The writers' tests share tests/render/ with the interpreters' tests: one
# suite of every file there, linked with both libraries.
function(vexalo_define_render_tests)
  set(libs vexalo_render_out)
  if(TARGET vexalo_render)
    list(APPEND libs vexalo_render)
  endif()
  if(TARGET render_tests)
    target_link_libraries(render_tests PRIVATE ${libs})
  else()
    vexalo_test_suite(render_tests render ${libs})
  endif()
endfunction()
cmake_language(DEFER CALL vexalo_define_render_tests)
vexalo_suite_needs(render_tests vexalo-render)
