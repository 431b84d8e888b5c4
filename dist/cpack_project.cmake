# Run by cpack: the package's dependencies worked out from the two programs
# with dpkg-shlibdeps. CPack's own way runs `file` on every installed image
# and sound first, which took a minute on a busy machine.
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_DEBIAN_PACKAGE_DEPENDS)
  set(work "${CPACK_ORBITANE_SHLIBDEPS_DIR}")
  file(MAKE_DIRECTORY "${work}/debian")
  file(TOUCH "${work}/debian/control")
  set(args)
  foreach(binary IN LISTS CPACK_ORBITANE_BINARIES)
    list(APPEND args "-e${binary}")
  endforeach()
  execute_process(COMMAND dpkg-shlibdeps -O --ignore-missing-info ${args}
    WORKING_DIRECTORY "${work}" OUTPUT_VARIABLE out RESULT_VARIABLE result ERROR_VARIABLE error)
  if(NOT result EQUAL 0 OR NOT out MATCHES "shlibs:Depends=([^\n]+)")
    message(FATAL_ERROR "dpkg-shlibdeps failed: ${error}")
  endif()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}")
endif()
