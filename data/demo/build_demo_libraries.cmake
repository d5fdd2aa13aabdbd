# Builds the demo libraries from the pictures draw_demo_pictures drew, with
# vexalo-lib build, as a user builds a library of their own:
#
#   cmake -DLIB=<vexalo-lib> -DPICTURES=<folder> -DDEMO=<demo folder> -P build_demo_libraries.cmake
#
# Each picture folder holds its images in order and, when the names are not
# in the file names, names.txt.
cmake_minimum_required(VERSION 3.20)

foreach(var LIB PICTURES DEMO)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "build_demo_libraries.cmake needs -D${var}=...")
  endif()
endforeach()

# Library, its families (FIGURES comes in both New Print Shop styles).
set(libraries
  "SHAPES printshop"
  "ARROWS printshop"
  "FIGURES pog png"
  "PMSHAPES printmaster"
  "NMSIGNS newsmaster"
  "BROKEN printmaster")

foreach(line ${libraries})
  string(REPLACE " " ";" entry "${line}")
  list(POP_FRONT entry library)
  file(GLOB images LIST_DIRECTORIES false ${PICTURES}/${library}/*.p?m ${PICTURES}/${library}/*.png)
  list(SORT images)
  set(names)
  if(EXISTS ${PICTURES}/${library}/names.txt)
    set(names --names ${PICTURES}/${library}/names.txt)
  endif()
  foreach(family ${entry})
    execute_process(
      COMMAND ${LIB} build --family ${family} --output ${DEMO}/${library} ${names} ${images}
      RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "vexalo-lib build of ${library} (${family}) failed: ${status}")
    endif()
  endforeach()
endforeach()
