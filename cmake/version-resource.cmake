# add_version_resource(TARGET DESCRIPTION): gives the Windows program TARGET a version resource
# (resources/version.rc.in) with the release's version from version.h, the product name, the
# copyright and the licence, and DESCRIPTION as its file description.
function(add_version_resource target description)
  set(PROGRAM_FILE ${target}.exe)
  set(PROGRAM_DESCRIPTION "${description}")
  set(rc ${CMAKE_BINARY_DIR}/generated/${target}_version.rc)
  configure_file(${CMAKE_SOURCE_DIR}/resources/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${CMAKE_BINARY_DIR}/generated/version.h)
endfunction()
