# Run by CPack on the staged install before it is packed: strips the game as
# dh_strip does, leaving no section lintian calls unneeded.
file(GLOB_RECURSE binaries "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/games/shuttle-duty"
  "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/shuttle-duty")
if(NOT binaries)
  message(FATAL_ERROR "strip-binary: no shuttle-duty under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(binary ${binaries})
  execute_process(COMMAND ${CPACK_SD_STRIP} --remove-section=.comment --remove-section=.note ${binary}
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
