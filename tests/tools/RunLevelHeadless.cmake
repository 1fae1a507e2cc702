# Plays level 1 headless with a scripted finger: a tap starts the round, a drag down the blue left
# column is one move. Checks the state line (one move used) and the PNG screenshot.
file(REMOVE ${SHOT})
get_filename_component(dir ${SHOT} DIRECTORY)
file(MAKE_DIRECTORY ${dir})
execute_process(COMMAND ${PROGRAM} --level 1 --headless --device phone --wait 0.3 --tap 160,240 --wait 2
                        --drag 0:0,1:0,2:0 --wait 2 --frames 30 --screenshot ${SHOT}
                RESULT_VARIABLE result OUTPUT_VARIABLE output)
message(STATUS "${output}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "zelvane --level exited with ${result}")
endif()
if(NOT output MATCHES "level 1: limiter 19, score [1-9][0-9]*,.*round playing")
  message(FATAL_ERROR "the drag was not one move of the round")
endif()
file(READ ${SHOT} signature LIMIT 8 HEX)
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "screenshot is not a PNG file")
endif()
file(SIZE ${SHOT} size)
if(size LESS 4000)
  message(FATAL_ERROR "screenshot looks blank (${size} bytes)")
endif()
