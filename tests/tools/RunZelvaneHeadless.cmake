# Runs the game headless twice: once to the home scene (a screenshot that is not blank, the launch
# steps in their order on the log), once tapping Play to arrive at the map.
include(${CMAKE_CURRENT_LIST_DIR}/HeadlessRunChecks.cmake)
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})

zel_run_headless(zelvane ${PROGRAM} --headless --frames 240 --device retina --screenshot ${OUT}/home.png)
zel_check_png(${OUT}/home.png 8000)
if(NOT run_errors MATCHES "launch: device class retina, file suffix \"-hd\"")
  message(FATAL_ERROR "the launch log does not name the device class and suffix in force:\n${run_errors}")
endif()
if(NOT run_output MATCHES "screen \"Home Screen\"")
  message(FATAL_ERROR "not on the home scene:\n${run_output}")
endif()
set(at -1)
foreach(step "sprite sheets loaded" "file suffix" "director at" "social-network session" "client configured"
             "crash reporter:" "attribution tracker:" "advertising identifier to send" "Authenticating local user..."
             "observing the payment queue")
  string(FIND "${run_errors}" "${step}" found)
  if(found LESS_EQUAL at)
    message(FATAL_ERROR "launch step \"${step}\" missing or out of order:\n${run_errors}")
  endif()
  set(at ${found})
endforeach()

# Play sits at the centre of the 320 x 568 point screen.
zel_run_headless(zelvane ${PROGRAM} --headless --frames 420 --device retina --taps "3s@160,284"
                 --screenshot ${OUT}/map.png)
if(NOT run_output MATCHES "screen \"Map\"")
  message(FATAL_ERROR "Play did not lead to the map:\n${run_output}")
endif()
message(STATUS "home and map screenshots in ${OUT}")
