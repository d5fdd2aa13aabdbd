# The sample libraries of the demo folder, drawn by a small generator at build
# time; the default configuration's directories are the current directory,
# so they go into the demo folder itself.
add_library(vexalo_drawing STATIC ${CMAKE_SOURCE_DIR}/data/demo/drawing.cpp)
target_link_libraries(vexalo_drawing PUBLIC vexalo_engine)

add_executable(make_demo_libraries ${CMAKE_SOURCE_DIR}/data/demo/make_demo_libraries.cpp)
target_link_libraries(make_demo_libraries PRIVATE vexalo_drawing vexalo_engine)

set(vexalo_demo_library_files)
foreach(f SHAPES.NAM SHAPES.DAT ARROWS.NAM ARROWS.DAT FIGURES.PNM FIGURES.POG FIGURES.PNG
          PMSHAPES.SDR PMSHAPES.SHP NMSIGNS.SDR NMSIGNS.SHP)
  list(APPEND vexalo_demo_library_files ${CMAKE_BINARY_DIR}/demo/${f})
endforeach()
add_custom_command(
  OUTPUT ${vexalo_demo_library_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/demo
  COMMAND make_demo_libraries ${CMAKE_BINARY_DIR}/demo
  DEPENDS make_demo_libraries
  COMMENT "Drawing the demo libraries in ${CMAKE_BINARY_DIR}/demo")
add_custom_target(demo_libraries DEPENDS ${vexalo_demo_library_files})

# The tools' tests print the demo libraries (tools.cmake makes the suite).
cmake_language(DEFER CALL add_dependencies tools_tests demo_libraries)
