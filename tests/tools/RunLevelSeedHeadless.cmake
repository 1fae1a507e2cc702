# Plays a level headless three times with the same finger: twice with one seed, once with another,
# each run with a data folder of its own. The same seed must play the same game (the same state line
# and the same last frame); the other seed draws another board.
include(${CMAKE_CURRENT_LIST_DIR}/HeadlessRunChecks.cmake)

function(play_seeded name seed)
  set(shot ${OUT}/${name}.png)
  zel_fresh_screenshot(${shot})
  file(REMOVE_RECURSE ${OUT}/${name}-data)
  set(ENV{ZELVANE_DATA_DIR} ${OUT}/${name}-data)
  zel_run_headless("zelvane --level --seed ${seed}" ${PROGRAM} --level ${LEVEL} --seed ${seed} --headless
                   --device phone --wait 0.3 --tap 160,240 --wait 2 --drag 3:0,3:1,3:2 --wait 2 --drag 2:4,2:5
                   --wait 2 --frames 30 --screenshot ${shot})
  zel_check_png(${shot} 4000)
  string(REGEX MATCH "level [0-9]+:[^\n]*" state "${run_output}")
  file(SHA256 ${shot} frame)
  set(${name}_state "${state}" PARENT_SCOPE)
  set(${name}_frame "${frame}" PARENT_SCOPE)
endfunction()

play_seeded(first 5)
play_seeded(again 5)
play_seeded(other 6)
if(first_state STREQUAL "")
  message(FATAL_ERROR "no state line")
endif()
if(NOT first_state STREQUAL again_state OR NOT first_frame STREQUAL again_frame)
  message(FATAL_ERROR "the same seed played another game:\n${first_state}\n${again_state}")
endif()
if(first_frame STREQUAL other_frame)
  message(FATAL_ERROR "seeds 5 and 6 drew the same board")
endif()
