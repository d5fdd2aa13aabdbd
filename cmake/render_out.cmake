# The page writers (PDF through cairo, PNG through libpng) and their
# helpers. Decided once every fragment has been read: when the interpreters'
# library globs the whole render/ folder, the writers' libraries are linked
# into it; otherwise they are a library of their own.
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo cairo-pdf)
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)

set(vexalo_render_out_srcs
  ${CMAKE_SOURCE_DIR}/render/dot_grids.cpp
  ${CMAKE_SOURCE_DIR}/render/dot_raster.cpp
  ${CMAKE_SOURCE_DIR}/render/cairo_text.cpp
  ${CMAKE_SOURCE_DIR}/render/pdf_writer.cpp
  ${CMAKE_SOURCE_DIR}/render/pdf_flate.cpp
  ${CMAKE_SOURCE_DIR}/render/png_writer.cpp
  ${CMAKE_SOURCE_DIR}/render/png_glyphs.cpp)

function(vexalo_define_render_out)
  if(TARGET vexalo_render)
    get_target_property(render_srcs vexalo_render SOURCES)
    list(REMOVE_ITEM render_srcs ${vexalo_render_out_srcs})
    set_target_properties(vexalo_render PROPERTIES SOURCES "${render_srcs}")
  endif()
  add_library(vexalo_render_out STATIC ${vexalo_render_out_srcs})
  target_include_directories(vexalo_render_out PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(vexalo_render_out PUBLIC PkgConfig::CAIRO PkgConfig::LIBPNG
                        PkgConfig::LIBDEFLATE vexalo_base vexalo_render)

  # The program: the interpreters, the writers and the configuration reader;
  # no screen code.
  file(GLOB render_tool_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/vexalo-render/*.cpp)
  add_executable(vexalo-render ${render_tool_srcs})
  target_link_libraries(vexalo-render PRIVATE vexalo_render vexalo_render_out vexalo_engine vexalo_version)
  install(TARGETS vexalo-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

  # The README's picture of a rendered page: the first page of the SHAPES
  # catalogue, made by the build from the demo library (never checked in).
  if(TARGET vexalo-catalog AND TARGET demo_libraries)
    set(doc ${CMAKE_BINARY_DIR}/doc)
    file(MAKE_DIRECTORY ${doc})
    # In a folder of its own, so no VEXALO.CFG of the demo changes the printer.
    add_custom_command(
      OUTPUT ${doc}/shapes-001.png
      COMMAND ${CMAKE_COMMAND} -E make_directory ${doc}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_BINARY_DIR}/demo/SHAPES.NAM
              ${CMAKE_BINARY_DIR}/demo/SHAPES.DAT ${doc}
      COMMAND sh -c "\"$0\" --family printshop SHAPES | \"$1\" --model fx --dpi 150 -o shapes.png"
              $<TARGET_FILE:vexalo-catalog> $<TARGET_FILE:vexalo-render>
      WORKING_DIRECTORY ${doc}
      DEPENDS vexalo-catalog vexalo-render demo_libraries
      VERBATIM
      COMMENT "Rendering a page of the SHAPES catalogue for the README: build/doc/shapes-001.png")
    add_custom_target(doc_picture ALL DEPENDS ${doc}/shapes-001.png)
  endif()
endfunction()
cmake_language(DEFER CALL vexalo_define_render_out)

# The writers' tests share tests/render/ with the interpreters' tests: one
# suite of every file there, linked with both libraries.
function(vexalo_define_render_tests)
  # The engine for the configuration file the program's tests write.
  set(libs vexalo_render_out vexalo_engine)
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
vexalo_suite_needs(render_tests vexalo-render vexalo-catalog printer_file demo_libraries)
# The end-to-end tests print through the renderer as a port's command.
vexalo_suite_needs(e2e_tests vexalo-render)
