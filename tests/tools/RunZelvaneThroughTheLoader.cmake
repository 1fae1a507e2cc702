# Runs the game headless started as a program on a noexec mount is started: given to the dynamic
# loader. It must run once as the game and find its assets beside itself (not beside the loader).
include(${CMAKE_CURRENT_LIST_DIR}/HeadlessRunChecks.cmake)
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})

set(loader "")
foreach(candidate /lib64/ld-linux-x86-64.so.2 /lib/ld-linux-aarch64.so.1)
  if(EXISTS ${candidate})
    set(loader ${candidate})
    break()
  endif()
endforeach()
if(loader STREQUAL "")
  message(STATUS "no dynamic loader known here: nothing to check")
  return()
endif()

zel_run_headless(zelvane ${loader} ${PROGRAM} --headless --frames 120 --device retina --screenshot ${OUT}/home.png)
zel_check_png(${OUT}/home.png 8000)
if(NOT run_output MATCHES "screen \"Home Screen\"")
  message(FATAL_ERROR "not on the home scene:\n${run_output}")
endif()
