# A headless run whose data folder cannot be used (a file stands where the folder belongs; a place
# under /proc where nothing can be made) ends with one line that says why and exit code 1, never
# an abort. Run with PROGRAM (the game or the sandbox) and OUT (a fresh folder for the test).
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
file(WRITE ${OUT}/not-a-folder "a file where the data folder belongs\n")

foreach(folder ${OUT}/not-a-folder /proc/zelvane-data)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ZELVANE_DATA_DIR=${folder} ${PROGRAM} --headless --frames 5
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 1)
    message(FATAL_ERROR "with ZELVANE_DATA_DIR=${folder} the run exited with ${result}, not 1:\n${errors}")
  endif()
  # Debug and info lines of the log may come before; what is left is the one error line.
  string(REGEX REPLACE "\\[zelvane\\] (DEBUG|INFO): [^\n]*\n" "" said "${errors}")
  string(STRIP "${said}" said)
  string(FIND "${said}" "\n" newline)
  if(NOT newline EQUAL -1 OR NOT said MATCHES "cannot make a scratch folder in ${folder}")
    message(FATAL_ERROR "with ZELVANE_DATA_DIR=${folder} the run did not end in one clear line:\n${errors}")
  endif()
endforeach()
