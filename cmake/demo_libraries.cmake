# The sample libraries of the demo folder, written at build time by a small
# tool that links only the library writer, so that `make run` needs nothing
# of vexalo-lib. The default configuration's directories are the current
# directory, so the libraries go into the demo folder itself. BROKEN is
# damaged after it is written, for vexalo-lib check to show what it finds.
add_library(vexalo_drawing STATIC ${CMAKE_SOURCE_DIR}/data/demo/drawing.cpp
                                  ${CMAKE_SOURCE_DIR}/data/demo/demo_libraries.cpp)
target_link_libraries(vexalo_drawing PUBLIC vexalo_engine)

add_executable(write_demo_libraries ${CMAKE_SOURCE_DIR}/tools/demo-libraries/main.cpp)
target_link_libraries(write_demo_libraries PRIVATE vexalo_drawing)

set(vexalo_demo_library_names SHAPES.NAM SHAPES.DAT ARROWS.NAM ARROWS.DAT FIGURES.PNM
    FIGURES.POG FIGURES.PNG PMSHAPES.SDR PMSHAPES.SHP NMSIGNS.SDR NMSIGNS.SHP BROKEN.SDR BROKEN.SHP)
list(TRANSFORM vexalo_demo_library_names PREPEND ${CMAKE_BINARY_DIR}/demo/
     OUTPUT_VARIABLE vexalo_demo_library_files)
add_custom_command(
  OUTPUT ${vexalo_demo_library_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/demo
  COMMAND write_demo_libraries ${CMAKE_BINARY_DIR}/demo
  DEPENDS write_demo_libraries
  COMMENT "Writing the demo libraries in ${CMAKE_BINARY_DIR}/demo")
add_custom_target(demo_libraries ALL DEPENDS ${vexalo_demo_library_files})
# Installed as the package's examples, for a new user to try.
install(FILES ${vexalo_demo_library_files} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# The same libraries as a user makes them: their pictures drawn as image
# files and built with vexalo-lib build must give the demo's bytes.
string(REPLACE ";" "," vexalo_demo_library_list "${vexalo_demo_library_names}")
add_executable(draw_demo_pictures ${CMAKE_SOURCE_DIR}/data/demo/draw_demo_pictures.cpp)
target_link_libraries(draw_demo_pictures PRIVATE vexalo_drawing vexalo_image)
add_test(NAME DemoLibraries.VexaloLibBuildMakesTheSameFromImageFiles
  COMMAND ${CMAKE_COMMAND} -DDRAW=$<TARGET_FILE:draw_demo_pictures>
          -DLIB=$<TARGET_FILE:vexalo-lib> -DWRITE=$<TARGET_FILE:write_demo_libraries>
          -DDEMO=${CMAKE_BINARY_DIR}/demo -DWORK=${CMAKE_BINARY_DIR}/demo-built-by-lib
          -DFILES=${vexalo_demo_library_list}
          -DBUILD_SCRIPT=${CMAKE_SOURCE_DIR}/data/demo/build_demo_libraries.cmake
          -P ${CMAKE_SOURCE_DIR}/tests/tools/demo_libraries_alike.cmake)

# The tools' tests print the demo libraries (tools.cmake makes the suite).
cmake_language(DEFER CALL add_dependencies tools_tests demo_libraries)
