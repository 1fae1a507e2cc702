# What the scripts that run a program headless check alike: a fresh place for the screenshot, the
# run and its exit code, and a screenshot that is a PNG file and, where a size is given, not blank
# (a blank frame compresses to a few hundred bytes). Included by the Run*Headless.cmake scripts.

# The old screenshot gone and its folder there.
function(zel_fresh_screenshot shot)
  file(REMOVE ${shot})
  get_filename_component(dir ${shot} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
endfunction()

# Runs the command after `name` and stops the test, with what the program said on stderr, when it
# exits with anything but 0. Its stdout is shown and left in run_output, its stderr in run_errors.
function(zel_run_headless name)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  message(STATUS "${output}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${name} exited with ${result}\n${errors}")
  endif()
  set(run_output "${output}" PARENT_SCOPE)
  set(run_errors "${errors}" PARENT_SCOPE)
endfunction()

# The screenshot is a PNG file; with a second argument, of at least that many bytes.
function(zel_check_png shot)
  if(NOT EXISTS ${shot})
    message(FATAL_ERROR "no screenshot at ${shot}")
  endif()
  file(READ ${shot} signature LIMIT 8 HEX)
  if(NOT signature STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "${shot} is not a PNG file")
  endif()
  file(SIZE ${shot} size)
  if(ARGC GREATER 1)
    if(size LESS ${ARGV1})
      message(FATAL_ERROR "${shot} looks blank (${size} bytes)")
    endif()
  endif()
  message(STATUS "screenshot ${shot}: ${size} bytes")
endfunction()
