# Plays a level headless with a chain drawn and stops mid-fall, then checks the board dump: one
# line per board row after the state line, each made of bracketed cells only.
include(${CMAKE_CURRENT_LIST_DIR}/HeadlessRunChecks.cmake)

zel_run_headless("zelvane --level --dump-board" ${PROGRAM} --level ${LEVEL} --seed 3 --headless --device phone
                 --wait 0.3 --tap 160,240 --wait 2 --drag 0:1,0:2,0:3 --frames 3 --dump-board)
string(REGEX MATCH "level [0-9]+:[^\n]*\n(.*)" found "${run_output}")
set(dump "${CMAKE_MATCH_1}")
string(REGEX REPLACE "\n$" "" dump "${dump}")
string(REPLACE "\n" ";" lines "${dump}")
list(LENGTH lines count)
if(count LESS 2)
  message(FATAL_ERROR "no board lines after the state line:\n${run_output}")
endif()
foreach(line ${lines})
  if(NOT line MATCHES "^(\\[[^]]+\\])+$")
    message(FATAL_ERROR "not a line of board cells: \"${line}\"")
  endif()
endforeach()
