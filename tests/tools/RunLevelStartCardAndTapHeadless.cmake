# Level 1 headless on a phone: untouched, the state line says the start card waits; a tap anywhere
# starts the round and a tap at the top-right corner, counted from the top-left as in a screenshot,
# opens the side menu, which pauses the round.
include(${CMAKE_CURRENT_LIST_DIR}/HeadlessRunChecks.cmake)
zel_run_headless("zelvane --level" ${PROGRAM} --level 1 --headless --device phone --frames 30)
if(NOT run_output MATCHES "level 1: limiter 20, .*round waiting for start")
  message(FATAL_ERROR "the start card's wait is not in the state line")
endif()
zel_fresh_screenshot(${SHOT})
zel_run_headless("zelvane --level" ${PROGRAM} --level 1 --headless --device phone --wait 0.3 --tap 160,240 --wait 2
                 --tap 295,25 --wait 1 --screenshot ${SHOT})
if(NOT run_output MATCHES "level 1: limiter 20, .*round paused")
  message(FATAL_ERROR "the tap at the menu button (295,25 from the top-left) did not open the side menu")
endif()
zel_check_png(${SHOT} 4000)
