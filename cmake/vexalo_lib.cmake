# The library module, above the engine and without curses (the libraries read record by record through the
# catalogue's readers, and what is wrong with them), vexalo-lib, and their
# tests. Read after tools.cmake and tests.cmake, whose targets it extends.
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
vexalo_module(vexalo_library library)
target_link_libraries(vexalo_library PUBLIC vexalo_engine vexalo_base PkgConfig::SQLITE3
                      ${CMAKE_DL_LIBS})
# libarchive is loaded at its first use (library/archive_loader.cpp), by the
# name the installed library answers to; only its headers are built against.
target_include_directories(vexalo_library PUBLIC ${LIBARCHIVE_INCLUDE_DIRS})
set_property(SOURCE ${CMAKE_SOURCE_DIR}/library/archive_loader.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS VEXALO_LIBARCHIVE_SONAME="${VEXALO_LIBARCHIVE_SONAME}")

# Image files: PBM, PGM, PPM and PNG read as dots, PNG written.
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)
vexalo_module(vexalo_image image)
target_link_libraries(vexalo_image PUBLIC vexalo_engine vexalo_render PkgConfig::LIBPNG)

file(GLOB vexalo_lib_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/vexalo-lib/*.cpp)
add_executable(vexalo-lib ${vexalo_lib_srcs})
target_link_libraries(vexalo-lib PRIVATE vexalo_library vexalo_image vexalo_version)
# gallery renders each library's catalogue into a PDF in process.
cmake_language(DEFER CALL target_link_libraries vexalo-lib PRIVATE vexalo_render vexalo_render_out)
install(TARGETS vexalo-lib RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# vexalo-catalog warns of what check finds.
target_link_libraries(vexalo-catalog PRIVATE vexalo_library)

vexalo_test_suite(library_tests library vexalo_library vexalo_test_support)
if(TARGET tools_tests)
  target_link_libraries(tools_tests PRIVATE vexalo_library vexalo_image)
  add_dependencies(tools_tests vexalo-lib)
endif()

if(VEXALO_FUZZ)
  target_compile_options(vexalo_library PRIVATE -fsanitize=fuzzer-no-link)
  target_compile_options(vexalo_image PRIVATE -fsanitize=fuzzer-no-link)
  foreach(target fuzz_library fuzz_archive_scan)
    if(TARGET ${target})
      target_link_libraries(${target} PRIVATE vexalo_library)
    endif()
  endforeach()
endif()

# Libraries inside archives and disc images, and the scan of a collection.
vexalo_test_suite(collections_tests collections vexalo_library)
if(TARGET collections_tests)
  # The tests write their odd archives with libarchive itself.
  target_link_libraries(collections_tests PRIVATE PkgConfig::LIBARCHIVE)
  target_sources(collections_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/tools/tool_run.cpp)
  add_dependencies(collections_tests vexalo-lib vexalo-catalog)
endif()
