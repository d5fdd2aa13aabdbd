# The sample libraries of the demo folder, built at build time with
# vexalo-lib build from pictures a small program draws, so that the library
# tool is used on every build. The default configuration's directories are
# the current directory, so the libraries go into the demo folder itself;
# the pictures stay in demo-pictures/ beside it. BROKEN is damaged after it
# is built, for vexalo-lib check to show what it finds.
add_library(vexalo_drawing STATIC ${CMAKE_SOURCE_DIR}/data/demo/drawing.cpp)
target_link_libraries(vexalo_drawing PUBLIC vexalo_engine)

add_executable(draw_demo_pictures ${CMAKE_SOURCE_DIR}/data/demo/draw_demo_pictures.cpp)
target_link_libraries(draw_demo_pictures PRIVATE vexalo_drawing vexalo_image)

set(vexalo_demo_library_files)
foreach(f SHAPES.NAM SHAPES.DAT ARROWS.NAM ARROWS.DAT FIGURES.PNM FIGURES.POG FIGURES.PNG
          PMSHAPES.SDR PMSHAPES.SHP NMSIGNS.SDR NMSIGNS.SHP BROKEN.SDR BROKEN.SHP)
  list(APPEND vexalo_demo_library_files ${CMAKE_BINARY_DIR}/demo/${f})
endforeach()
set(vexalo_demo_pictures ${CMAKE_BINARY_DIR}/demo-pictures)
add_custom_command(
  OUTPUT ${vexalo_demo_library_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/demo
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${vexalo_demo_pictures}
  COMMAND draw_demo_pictures ${vexalo_demo_pictures}
  COMMAND ${CMAKE_COMMAND} -DLIB=$<TARGET_FILE:vexalo-lib> -DPICTURES=${vexalo_demo_pictures}
          -DDEMO=${CMAKE_BINARY_DIR}/demo -P ${CMAKE_SOURCE_DIR}/data/demo/build_demo_libraries.cmake
  COMMAND draw_demo_pictures --damage ${CMAKE_BINARY_DIR}/demo/BROKEN
  DEPENDS draw_demo_pictures vexalo-lib
          ${CMAKE_SOURCE_DIR}/data/demo/build_demo_libraries.cmake
  COMMENT "Building the demo libraries in ${CMAKE_BINARY_DIR}/demo with vexalo-lib")
add_custom_target(demo_libraries ALL DEPENDS ${vexalo_demo_library_files})
# Installed as the package's examples, for a new user to try.
install(FILES ${vexalo_demo_library_files} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# The tools' tests print the demo libraries (tools.cmake makes the suite).
cmake_language(DEFER CALL add_dependencies tools_tests demo_libraries)
