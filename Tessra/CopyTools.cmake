# Copies every file of TOOLS (a list) into DESTINATION; a file whose bytes did not change
# keeps its copy (and its time), so only changed stand-ins look new.
file(MAKE_DIRECTORY "${DESTINATION}")
foreach(tool IN LISTS TOOLS)
  get_filename_component(name "${tool}" NAME)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${tool}" "${DESTINATION}/${name}"
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot copy ${tool} into ${DESTINATION}")
  endif()
endforeach()
