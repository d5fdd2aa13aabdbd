# The bytes of every demo library's catalogue with every shipped printer
# definition (and with the built-in one), each as a SHA-256 digest, checked
# against the table beside this script so that a change of any byte sent to
# a printer is seen.
#
#   cmake -DCATALOG=<vexalo-catalog> -DDEMO=<demo folder> -DCFP=<VEXALO.CFP>
#         -DSOURCE=<printers.txt> -DWORK=<scratch folder> -DTABLE=<table> [-DUPDATE=ON] -P catalogue_digests.cmake
#
# Without UPDATE it fails on the first table line that differs; with UPDATE
# it writes the new table and prints it (`make catalogue-digests`).

cmake_minimum_required(VERSION 3.20)

foreach(var CATALOG DEMO CFP SOURCE WORK TABLE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "catalogue_digests.cmake needs -D${var}=...")
  endif()
endforeach()

# Family word of vexalo-catalog, library name, its two files.
set(libraries
  "printshop SHAPES SHAPES.NAM SHAPES.DAT"
  "printshop ARROWS ARROWS.NAM ARROWS.DAT"
  "pog FIGURES FIGURES.PNM FIGURES.POG"
  "png FIGURES FIGURES.PNM FIGURES.PNG"
  "printmaster PMSHAPES PMSHAPES.SDR PMSHAPES.SHP"
  "newsmaster NMSIGNS NMSIGNS.SDR NMSIGNS.SHP")

# The printer names, from the readable form the printer file is built from.
file(STRINGS ${SOURCE} printer_lines REGEX "^printer \"")
set(printers)
foreach(line ${printer_lines})
  if(line MATCHES "^printer \"([^\"]+)\"")
    list(APPEND printers "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(LENGTH printers printer_count)
if(printer_count EQUAL 0)
  message(FATAL_ERROR "no printer in ${SOURCE}")
endif()

# A folder of its own, without a VEXALO.CFG, so that only the printer given
# decides the bytes.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(table "")
foreach(line ${libraries})
  string(REPLACE " " ";" entry "${line}")
  list(GET entry 0 family)
  list(GET entry 1 library)
  list(GET entry 2 names)
  list(GET entry 3 pictures)
  file(COPY ${DEMO}/${names} ${DEMO}/${pictures} DESTINATION ${WORK})
  foreach(printer "" ${printers})
    if(printer STREQUAL "")
      set(choice)
      set(label "(built-in)")
    else()
      set(choice -p ${printer} --cfp ${CFP})
      set(label "${printer}")
    endif()
    set(out ${WORK}/catalogue.bin)
    file(REMOVE ${out})
    execute_process(
      COMMAND ${CATALOG} -f ${family} ${choice} -o ${out} ${library}
      WORKING_DIRECTORY ${WORK}
      RESULT_VARIABLE rc ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${family} ${library} with ${label}: exit ${rc}\n${err}")
    endif()
    file(SHA256 ${out} digest)
    file(SIZE ${out} size)
    string(APPEND table "${digest} ${size} ${family} ${library} ${label}\n")
  endforeach()
endforeach()
file(REMOVE_RECURSE ${WORK})

if(UPDATE)
  file(WRITE ${TABLE} "${table}")
  message("${table}Written to ${TABLE}")
  return()
endif()

file(READ ${TABLE} expected)
if(expected STREQUAL table)
  message("${printer_count} printer definitions and the built-in one, 6 libraries: every byte as before")
  return()
endif()
string(REPLACE "\n" ";" want "${expected}")
string(REPLACE "\n" ";" got "${table}")
set(report "")
foreach(line ${got})
  if(NOT line IN_LIST want)
    string(APPEND report "  now:    ${line}\n")
  endif()
endforeach()
foreach(line ${want})
  if(NOT line IN_LIST got)
    string(APPEND report "  before: ${line}\n")
  endif()
endforeach()
message(FATAL_ERROR "catalogue bytes differ from ${TABLE}:\n${report}"
  "If the change is meant, run `make catalogue-digests` and commit the new table.")
