# The catalogue benchmark, run by `make bench`: it prints its figures and
# PASS or FAIL per target. Never part of ctest.
add_executable(bench_catalog ${CMAKE_SOURCE_DIR}/bench/bench_catalog.cpp)
target_link_libraries(bench_catalog PRIVATE vexalo_drawing vexalo_engine)
add_custom_target(bench
  COMMAND bench_catalog $<TARGET_FILE:vexalo-catalog> ${CMAKE_BINARY_DIR}/bench-work
  DEPENDS bench_catalog vexalo-catalog
  USES_TERMINAL
  COMMENT "Benchmark: catalogues of 10,000 and 100,000 pictures printed to /dev/null")
