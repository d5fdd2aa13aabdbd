# The demo libraries as a user would make them: draws their pictures as image
# files, builds them with vexalo-lib build, damages BROKEN as the demo's is
# damaged, and compares every file, byte for byte, with the demo folder's.
#
#   cmake -DDRAW=<draw_demo_pictures> -DLIB=<vexalo-lib> -DWRITE=<write_demo_libraries>
#         -DDEMO=<demo folder> -DWORK=<scratch folder> -DFILES=<name,name,...>
#         -DBUILD_SCRIPT=<build_demo_libraries.cmake> -P demo_libraries_alike.cmake
cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/built)
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN}: ${status}")
  endif()
endfunction()
run(${DRAW} ${WORK}/pictures)
run(${CMAKE_COMMAND} -DLIB=${LIB} -DPICTURES=${WORK}/pictures -DDEMO=${WORK}/built
    -P ${BUILD_SCRIPT})
run(${WRITE} --damage ${WORK}/built/BROKEN)

string(REPLACE "," ";" files "${FILES}")
file(GLOB built RELATIVE ${WORK}/built ${WORK}/built/*)
list(SORT built)
set(expected ${files})
list(SORT expected)
if(NOT built STREQUAL expected)
  message(FATAL_ERROR "vexalo-lib build wrote ${built}; the demo has ${expected}")
endif()
set(differ)
foreach(name ${files})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/built/${name} ${DEMO}/${name}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    list(APPEND differ ${name})
  endif()
endforeach()
if(differ)
  message(FATAL_ERROR "vexalo-lib build made other bytes than the demo's: ${differ}")
endif()
file(REMOVE_RECURSE ${WORK})
