# The catalogue benchmark, run by `make bench`: it prints its figures and
# PASS or FAIL per target. Never part of ctest.
add_executable(bench_catalog ${CMAKE_SOURCE_DIR}/bench/bench_catalog.cpp
                             ${CMAKE_SOURCE_DIR}/bench/processes.cpp
                             ${CMAKE_SOURCE_DIR}/bench/pipe_bench.cpp
                             ${CMAKE_SOURCE_DIR}/bench/numbered_library.cpp)
target_link_libraries(bench_catalog PRIVATE vexalo_drawing vexalo_engine)
# The floor it compares with: reading the library, writing the output.
add_executable(bench_floor ${CMAKE_SOURCE_DIR}/bench/floor.cpp)
add_custom_target(bench
  COMMAND bench_catalog $<TARGET_FILE:vexalo-catalog> $<TARGET_FILE:bench_floor>
          ${CMAKE_BINARY_DIR}/share/vexalo/VEXALO.CFP ${CMAKE_BINARY_DIR}/bench-work
  DEPENDS bench_catalog bench_floor vexalo-catalog printer_file
  USES_TERMINAL
  COMMENT "Benchmark: catalogues of 10,000 and 100,000 pictures beside cat and the floor")

# The renderer's benchmark beside ImageMagick's montage; `make bench` runs it
# after the catalogue benchmark, whatever that one's verdict.
add_executable(bench_render ${CMAKE_SOURCE_DIR}/bench/bench_render.cpp
                            ${CMAKE_SOURCE_DIR}/bench/processes.cpp
                            ${CMAKE_SOURCE_DIR}/bench/numbered_library.cpp)
target_link_libraries(bench_render PRIVATE vexalo_drawing vexalo_engine)
# The PDF's floor: libharu writing the same page images, nothing else.
add_executable(bench_pdf_floor ${CMAKE_SOURCE_DIR}/bench/pdf_floor.cpp)
target_link_libraries(bench_pdf_floor PRIVATE hpdf)
add_custom_target(bench_renderer
  COMMAND bench_render $<TARGET_FILE:vexalo-catalog> $<TARGET_FILE:vexalo-render>
          $<TARGET_FILE:bench_pdf_floor> ${CMAKE_BINARY_DIR}/bench-render-work
  DEPENDS bench_render bench_pdf_floor vexalo-catalog vexalo-render
  USES_TERMINAL
  COMMENT "Benchmark: vexalo-render, a 100-page catalogue to PDF and PNG beside the floor and montage")

# vexalo's start-up beside dialog's, in a pseudo-terminal.
add_executable(bench_startup ${CMAKE_SOURCE_DIR}/bench/bench_startup.cpp)
target_link_libraries(bench_startup PRIVATE vexalo_engine util)
add_custom_target(bench_start
  COMMAND bench_startup $<TARGET_FILE:vexalo> ${CMAKE_BINARY_DIR}/bench-startup-work
  DEPENDS bench_startup vexalo
  USES_TERMINAL
  COMMENT "Benchmark: vexalo's start-up beside dialog's, 80 x 25")

# vexalo-lib export of a large library beside cp -r of the exported folder.
add_executable(bench_export ${CMAKE_SOURCE_DIR}/bench/bench_export.cpp
                            ${CMAKE_SOURCE_DIR}/bench/processes.cpp
                            ${CMAKE_SOURCE_DIR}/bench/numbered_library.cpp)
target_link_libraries(bench_export PRIVATE vexalo_drawing vexalo_engine)
add_custom_target(bench_exporter
  COMMAND bench_export $<TARGET_FILE:vexalo-lib> ${CMAKE_BINARY_DIR}/bench-export-work
  DEPENDS bench_export vexalo-lib
  USES_TERMINAL
  COMMENT "Benchmark: vexalo-lib export of 100,000 pictures beside cp -r of the folder")

# The collection: vexalo-lib scan of archives in a disc image beside bsdtar,
# and find in an index of a million pictures.
add_executable(bench_collection ${CMAKE_SOURCE_DIR}/bench/bench_collection.cpp
                                ${CMAKE_SOURCE_DIR}/bench/processes.cpp
                                ${CMAKE_SOURCE_DIR}/bench/numbered_library.cpp)
target_link_libraries(bench_collection PRIVATE vexalo_drawing vexalo_engine)
add_custom_target(bench_collections
  COMMAND bench_collection $<TARGET_FILE:vexalo-lib> ${CMAKE_BINARY_DIR}/bench-collection-work
  DEPENDS bench_collection vexalo-lib
  USES_TERMINAL
  COMMENT "Benchmark: vexalo-lib scan beside bsdtar, and find in an index of 1,000,000 pictures")

# The gallery of a collection beside export of each library, its size beside
# the PNGs, and its first paint and search in headless Chromium.
add_executable(bench_gallery ${CMAKE_SOURCE_DIR}/bench/bench_gallery.cpp
                             ${CMAKE_SOURCE_DIR}/bench/processes.cpp
                             ${CMAKE_SOURCE_DIR}/bench/numbered_library.cpp)
target_link_libraries(bench_gallery PRIVATE vexalo_drawing vexalo_engine)
add_custom_target(bench_galleries
  COMMAND bench_gallery $<TARGET_FILE:vexalo-lib> ${CMAKE_SOURCE_DIR}/bench/gallery_speed.py
          ${CMAKE_BINARY_DIR}/bench-gallery-work
  DEPENDS bench_gallery vexalo-lib
  USES_TERMINAL
  COMMENT "Benchmark: vexalo-lib gallery of 100,000 pictures beside export, in headless Chromium")
