# vexalo-catalog's page renderer: the renderer and vexalo-render's page
# files in a module of its own, loaded by vexalo-catalog only for --output
# FILE.pdf or FILE.png, so that a plain catalogue never loads cairo. Built
# into libexec/vexalo of the build tree and installed in the same place under
# the prefix; vexalo-catalog finds it from its own folder first.
set(VEXALO_PAGES_SUBDIR ${CMAKE_INSTALL_LIBEXECDIR}/vexalo)
set(VEXALO_PAGES_FILE vexalo-catalog-pages.so)
file(RELATIVE_PATH vexalo_pages_from_bin ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${VEXALO_PAGES_SUBDIR}/${VEXALO_PAGES_FILE})
# After render_out.cmake has made the writers' library.
function(vexalo_define_catalog_pages)
  if(VEXALO_FUZZ)
    return()
  endif()
  add_library(vexalo_catalog_pages MODULE
              ${CMAKE_SOURCE_DIR}/tools/vexalo-catalog/pages/catalog_pages.cpp
              ${CMAKE_SOURCE_DIR}/tools/vexalo-render/destination.cpp
              ${CMAKE_SOURCE_DIR}/tools/vexalo-render/output_files.cpp)
  set_target_properties(vexalo_catalog_pages PROPERTIES
    PREFIX "" OUTPUT_NAME vexalo-catalog-pages
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${VEXALO_PAGES_SUBDIR}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(vexalo_catalog_pages PRIVATE vexalo_render vexalo_render_out vexalo_platform)
  target_link_options(vexalo_catalog_pages PRIVATE -Wl,--exclude-libs,ALL)
  if(NOT VEXALO_SANITIZE)
    target_link_options(vexalo_catalog_pages PRIVATE -Wl,-z,defs)
  endif()
  # The static libraries it takes in are built as position-independent code.
  set_target_properties(vexalo_render vexalo_render_out vexalo_printer vexalo_platform vexalo_base
                        PROPERTIES POSITION_INDEPENDENT_CODE ON)
  add_dependencies(vexalo-catalog vexalo_catalog_pages)
  target_compile_definitions(vexalo-catalog PRIVATE
    VEXALO_PAGES_MODULE="${CMAKE_INSTALL_PREFIX}/${VEXALO_PAGES_SUBDIR}/${VEXALO_PAGES_FILE}"
    VEXALO_PAGES_MODULE_FROM_BIN="${vexalo_pages_from_bin}")
  # The page options are read as vexalo-render reads them (paper sizes and
  # lengths from the renderer's library, which has no drawing in it).
  target_sources(vexalo-catalog PRIVATE ${CMAKE_SOURCE_DIR}/tools/vexalo-render/page_options.cpp)
  target_link_libraries(vexalo-catalog PRIVATE vexalo_render ${CMAKE_DL_LIBS})
  if(VEXALO_SANITIZE)
    target_sources(vexalo-catalog PRIVATE ${CMAKE_SOURCE_DIR}/cmake/lsan_fontconfig.cpp)
  endif()
  install(TARGETS vexalo_catalog_pages LIBRARY DESTINATION ${VEXALO_PAGES_SUBDIR})
endfunction()
cmake_language(DEFER CALL vexalo_define_catalog_pages)
