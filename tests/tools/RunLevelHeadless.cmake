# Plays level 1 headless with a scripted finger: a tap starts the round, a drag down the blue left
# column is one move. Checks the state line (one move used) and the PNG screenshot.
include(${CMAKE_CURRENT_LIST_DIR}/HeadlessRunChecks.cmake)
zel_fresh_screenshot(${SHOT})
zel_run_headless("zelvane --level" ${PROGRAM} --level 1 --headless --device phone --wait 0.3 --tap 160,240 --wait 2
                 --drag 0:0,1:0,2:0 --wait 2 --frames 30 --screenshot ${SHOT})
if(NOT run_output MATCHES "level 1: limiter 19, score [1-9][0-9]*,.*round playing")
  message(FATAL_ERROR "the drag was not one move of the round")
endif()
zel_check_png(${SHOT} 4000)
