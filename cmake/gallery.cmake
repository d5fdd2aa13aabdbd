# vexalo-lib gallery: its tool tests, and the site of the demo collection in
# headless Chromium (skipped, exit 77, only where chromium is absent), which
# keeps its screenshots in build/doc for the README.
function(vexalo_gallery_tests)
  vexalo_test_suite(gallery_tests gallery vexalo_library vexalo_image)
  if(TARGET gallery_tests)
    target_sources(gallery_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/tools/tool_run.cpp)
    add_dependencies(gallery_tests vexalo-lib)
  endif()
  if(TARGET demo_libraries)
    add_test(NAME gallery_browser
      COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/gallery/gallery_browser.py
              ${CMAKE_BINARY_DIR}/bin ${CMAKE_BINARY_DIR}/demo ${CMAKE_BINARY_DIR}/doc)
    set_tests_properties(gallery_browser PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120
      ENVIRONMENT "LANG=C.UTF-8")
  endif()
endfunction()
cmake_language(DEFER CALL vexalo_gallery_tests)
