# What every program shares about the release: the version header that
# --version prints from (link vexalo_version to use it).
configure_file(${CMAKE_SOURCE_DIR}/cmake/vexalo_version.h.in
               ${CMAKE_BINARY_DIR}/generated/vexalo_version.h @ONLY)
add_library(vexalo_version INTERFACE)
target_include_directories(vexalo_version INTERFACE ${CMAKE_BINARY_DIR}/generated)
