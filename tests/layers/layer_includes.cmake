# The layers link one way (CMakeLists.txt): a file includes headers of its
# own folder and of the folders below it only, so nothing below calls up.
# Each rule is "folder:the folders its files may include"; base/ (the code
# page, DOS names) lies below every layer. The help file's reader and
# compiler (vexalo_help_source) include nothing of the kit.
#
#   cmake -DSOURCE_DIR=<tree> -P layer_includes.cmake
cmake_minimum_required(VERSION 3.20)

set(rules
  "base:base"
  "platform:platform,base"
  "printer:printer,platform,base"
  "config:config,printer,platform,base"
  "print:print,config,printer,platform,base"
  "library:library,print,config,printer,platform,base"
  "image:image,library,print,config,printer,platform,render,base"
  "render:render,printer,platform,base"
  "kit:kit,base"
  "help:help,kit,config,printer,platform,base")
set(help_source_files help_file help_carets help_source help_topics)

set(report "")
foreach(rule ${rules})
  string(REPLACE ":" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(GET parts 1 allowed)
  string(REPLACE "," ";" allowed "${allowed}")
  file(GLOB files ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h)
  foreach(path ${files})
    get_filename_component(stem ${path} NAME_WE)
    set(may ${allowed})
    if(folder STREQUAL "help" AND stem IN_LIST help_source_files)
      set(may help base)
    endif()
    file(STRINGS ${path} includes REGEX "^#include [<\"]")
    foreach(line ${includes})
      if(line MATCHES "^#include [<\"](n?curses[a-z]*\\.h|panel\\.h|menu\\.h|form\\.h)[>\"]")
        if(NOT folder STREQUAL "kit")
          string(APPEND report "  ${folder}/${stem}: ${line} (curses belongs to the kit)\n")
        endif()
      elseif(line MATCHES "^#include \"([a-z_-]+)/([a-z0-9_]+\\.h)\"")
        set(included ${CMAKE_MATCH_1})
        if(NOT included IN_LIST may)
          get_filename_component(name ${path} NAME)
          string(APPEND report "  ${folder}/${name}: ${line}\n")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(report)
  message(FATAL_ERROR "includes that call up a layer:\n${report}")
endif()
message("every include stays in its layer or below")
