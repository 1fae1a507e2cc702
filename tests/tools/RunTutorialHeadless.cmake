# Plays the Basics tutorial pack headless before level 1, as the map does before a level: links on
# the board pages, a diagonal attempt for the helping dot, taps on the text pages. Checks that the
# pack handed over to level 1's gameplay scene.
file(REMOVE ${SHOT})
get_filename_component(dir ${SHOT} DIRECTORY)
file(MAKE_DIRECTORY ${dir})
execute_process(COMMAND ${PROGRAM} --tutorial Basics --level 1 --headless --device phone
                        --wait 1 --drag 0:0,0:1 --wait 1 --tap 160,240
                        --wait 1 --drag 0:0,1:0 --wait 1 --drag 0:1,1:1
                        --wait 1 --drag 0:0,1:1 --wait 1 --drag 0:1,0:2 --wait 1 --drag 0:0,0:1 --wait 1 --drag 0:0,0:1
                        --wait 1 --tap 160,240 --wait 2 --frames 30 --screenshot ${SHOT}
                RESULT_VARIABLE result OUTPUT_VARIABLE output)
message(STATUS "${output}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "zelvane --tutorial exited with ${result}")
endif()
if(NOT output MATCHES "level 1: limiter 20, score 0,")
  message(FATAL_ERROR "the tutorial did not hand over to level 1")
endif()
file(READ ${SHOT} signature LIMIT 8 HEX)
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "screenshot is not a PNG file")
endif()
