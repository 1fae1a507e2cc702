# Plays the Basics tutorial pack headless before level 1, as the map does before a level: links on
# the board pages, a diagonal attempt for the helping dot, taps on the text pages. Checks that the
# pack handed over to level 1's gameplay scene.
include(${CMAKE_CURRENT_LIST_DIR}/HeadlessRunChecks.cmake)
zel_fresh_screenshot(${SHOT})
zel_run_headless("zelvane --tutorial" ${PROGRAM} --tutorial Basics --level 1 --headless --device phone
                 --wait 1 --drag 0:0,0:1 --wait 1 --tap 160,240
                 --wait 1 --drag 0:0,1:0 --wait 1 --drag 0:1,1:1
                 --wait 1 --drag 0:0,1:1 --wait 1 --drag 0:1,0:2 --wait 1 --drag 0:0,0:1 --wait 1 --drag 0:0,0:1
                 --wait 1 --tap 160,240 --wait 2 --frames 30 --screenshot ${SHOT})
if(NOT run_output MATCHES "level 1: limiter 20, score 0,")
  message(FATAL_ERROR "the tutorial did not hand over to level 1")
endif()
zel_check_png(${SHOT})
