# The byte-identity check of the catalogues: every demo library with every
# shipped printer definition, compared with the digests of
# tests/identity/catalogue_digests.txt. `make catalogue-digests` (the
# catalogue_digests target) writes the table anew and prints it, for a change
# of the printed bytes that is meant.
# Defined once every fragment has been read, as the tools come after this one.
function(vexalo_define_identity_check)
if(TARGET vexalo-catalog AND TARGET printer_file AND TARGET demo_libraries)
  set(vexalo_identity_args
    -DCATALOG=$<TARGET_FILE:vexalo-catalog>
    -DDEMO=${CMAKE_BINARY_DIR}/demo
    -DCFP=${CMAKE_BINARY_DIR}/share/vexalo/VEXALO.CFP
    -DSOURCE=${CMAKE_SOURCE_DIR}/data/printers.txt
    -DTABLE=${CMAKE_SOURCE_DIR}/tests/identity/catalogue_digests.txt
    -P ${CMAKE_SOURCE_DIR}/tests/identity/catalogue_digests.cmake)
  # What the check runs is built with everything else.
  add_custom_target(catalogue_identity_inputs ALL)
  add_dependencies(catalogue_identity_inputs vexalo-catalog printer_file demo_libraries)
  add_test(NAME CatalogueBytes.EveryDemoLibraryWithEveryPrinter
    COMMAND ${CMAKE_COMMAND} -DWORK=${CMAKE_BINARY_DIR}/identity-check ${vexalo_identity_args})
  add_custom_target(catalogue_digests
    COMMAND ${CMAKE_COMMAND} -DUPDATE=ON -DWORK=${CMAKE_BINARY_DIR}/identity-update ${vexalo_identity_args}
    DEPENDS catalogue_identity_inputs
    USES_TERMINAL
    COMMENT "Writing the catalogue digests anew")
endif()
endfunction()
cmake_language(DEFER CALL vexalo_define_identity_check)

# Every file includes only its own layer and those below it.
add_test(NAME Layers.IncludesGoOneWay
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
          -P ${CMAKE_SOURCE_DIR}/tests/layers/layer_includes.cmake)
