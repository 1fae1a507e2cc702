# Runs the game headless twice: once to the home scene (a screenshot that is not blank, the launch
# steps in their order on the log), once tapping Play to arrive at the map.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})

function(check_png shot)
  file(READ ${shot} signature LIMIT 8 HEX)
  if(NOT signature STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "${shot} is not a PNG file")
  endif()
  file(SIZE ${shot} size)
  if(size LESS 8000)
    message(FATAL_ERROR "${shot} looks blank (${size} bytes)")
  endif()
endfunction()

execute_process(COMMAND ${PROGRAM} --headless --frames 240 --device retina --screenshot ${OUT}/home.png
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "zelvane exited with ${result}\n${err}")
endif()
check_png(${OUT}/home.png)
if(NOT out MATCHES "screen \"Home Screen\"")
  message(FATAL_ERROR "not on the home scene:\n${out}")
endif()
set(at -1)
foreach(step "sprite sheets loaded" "file suffixes" "director at" "social-network session" "client configured"
             "crash reporter:" "attribution tracker:" "advertising identifier to send" "Game Center:"
             "observing the payment queue")
  string(FIND "${err}" "${step}" found)
  if(found LESS_EQUAL at)
    message(FATAL_ERROR "launch step \"${step}\" missing or out of order:\n${err}")
  endif()
  set(at ${found})
endforeach()

# Play sits at the centre of the 320 x 568 point screen.
execute_process(COMMAND ${PROGRAM} --headless --frames 420 --device retina --taps "3s@160,284"
                        --screenshot ${OUT}/map.png
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "zelvane exited with ${result}\n${err}")
endif()
if(NOT out MATCHES "screen \"Map\"")
  message(FATAL_ERROR "Play did not lead to the map:\n${out}")
endif()
message(STATUS "home and map screenshots in ${OUT}")
