# Functions the folders' CMakeLists.txt share.

# The .cpp files of the current folder, but main.cpp unless WITH_MAIN is
# given, and the files named after EXCLUDE, which belong to another target.
function(vexalo_folder_sources var)
  cmake_parse_arguments(PARSE_ARGV 1 arg "WITH_MAIN" "" "EXCLUDE")
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT arg_WITH_MAIN)
    list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  endif()
  foreach(file ${arg_EXCLUDE})
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  set(${var} ${srcs} PARENT_SCOPE)
endfunction()

# A static library of the given sources, which include headers by their path
# from the top of the tree. A fuzz build traces its code for the fuzzers.
function(vexalo_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(VEXALO_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# A program of the tree, installed into bin/.
function(vexalo_program name)
  add_executable(${name} ${ARGN})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# The C++ runtime linked into a program: binding the shared runtime's symbols
# at every start costs a short process more than the copy.
function(vexalo_static_runtime name)
  if(NOT VEXALO_SANITIZE AND NOT VEXALO_FUZZ)
    target_link_options(${name} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()

# The libraries of the engine and beside it link neither the kit nor curses:
# the configuration stops at a target whose closure does.
function(vexalo_check_below)
  foreach(target ${ARGN})
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(deps ${target} ${property})
      foreach(dep ${deps})
        if(dep MATCHES "vexalo_(kit|help|ui)$|NCURSESW")
          message(FATAL_ERROR "${target} links ${dep}: no screen code below the kit")
        endif()
        if(TARGET ${dep} AND NOT dep MATCHES "::")
          vexalo_check_below(${dep})
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()

# A data file the program ships, compiled at build time by a tool of this
# build: `<tool> <source> -o share/vexalo/<file>` in the build tree, under
# <target> (built by default), and installed beside the program.
function(vexalo_shipped_file target tool source file comment)
  set(dir ${CMAKE_BINARY_DIR}/share/vexalo)
  add_custom_command(
    OUTPUT ${dir}/${file}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${tool} ${source} -o ${dir}/${file}
    DEPENDS ${tool} ${source}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    COMMENT "${comment}")
  add_custom_target(${target} ALL DEPENDS ${dir}/${file})
  install(FILES ${dir}/${file} DESTINATION ${CMAKE_INSTALL_DATADIR}/vexalo)
endfunction()

# Where the tests find the built programs, the source tree and the build tree.
function(vexalo_test_paths name scope)
  target_compile_definitions(${name} ${scope}
    VEXALO_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
    VEXALO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VEXALO_BUILD_DIR="${CMAKE_BINARY_DIR}")
endfunction()

# A library of test code that several suites share.
function(vexalo_test_library name)
  vexalo_library(${name} ${ARGN})
  vexalo_test_paths(${name} PRIVATE)
endfunction()

# A GoogleTest program of the current test folder: every .cpp in it but
# those named after EXCLUDE, linked with the libraries after LINK, and run
# by ctest from the top of the build tree in a fresh folder of its own
# (tests/own_folder.cpp).
function(vexalo_test_suite name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "EXCLUDE;LINK")
  vexalo_folder_sources(srcs WITH_MAIN EXCLUDE ${arg_EXCLUDE})
  add_executable(${name} ${srcs} ${PROJECT_SOURCE_DIR}/tests/own_folder.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${arg_LINK} GTest::gtest GTest::gtest_main GTest::gmock)
  vexalo_test_paths(${name} PRIVATE)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES ENVIRONMENT "LANG=C.UTF-8;TERM=xterm-256color")
endfunction()
