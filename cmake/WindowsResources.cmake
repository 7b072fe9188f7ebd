# Windows program files carry a version resource, compiled by the resource compiler
# (windres with MinGW) from the project's version, the one place it is written.

# inkwarde_version_resource(target description): gives the program target its version
# resource. Does nothing elsewhere than on Windows.
function(inkwarde_version_resource target description)
  if(NOT WIN32)
    return()
  endif()
  get_target_property(INKWARDE_RC_NAME ${target} OUTPUT_NAME)
  if(NOT INKWARDE_RC_NAME)
    set(INKWARDE_RC_NAME ${target})
  endif()
  set(INKWARDE_RC_DESCRIPTION "${description}")
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()
