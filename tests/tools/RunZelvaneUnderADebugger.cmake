# Runs the game headless under gdb, as a developer debugs it: the debugger stops at main once (the
# program is started once, never again by itself) and the game runs to its end there.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})

# Every stop at the program's main is written down and the run goes on.
file(WRITE ${OUT}/stops.gdb [=[
set pagination off
set confirm off
break -qualified main
commands
  silent
  printf "stopped at main\n"
  continue
end
run
]=])
execute_process(COMMAND ${GDB} -batch -nx -x ${OUT}/stops.gdb --args ${PROGRAM} --headless --frames 30 --device retina
                RESULT_VARIABLE result OUTPUT_VARIABLE run_output ERROR_VARIABLE run_errors)
message(STATUS "${run_output}")
# A machine that forbids tracing (a container without the right) cannot run this check.
if("${run_errors}" MATCHES "ptrace|Operation not permitted" AND NOT run_output MATCHES "stopped at main")
  message(STATUS "the debugger cannot trace a program here: skipped\n${run_errors}")
  return()
endif()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "gdb exited with ${result}\n${run_errors}")
endif()
string(REGEX MATCHALL "stopped at main" stops "${run_output}")
list(LENGTH stops count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "the debugger stopped at main ${count} times:\n${run_output}")
endif()
if(NOT run_output MATCHES "screen \"Home Screen\"")
  message(FATAL_ERROR "the game did not reach the home scene under the debugger:\n${run_output}\n${run_errors}")
endif()
if(NOT "${run_output}${run_errors}" MATCHES "exited normally")
  message(FATAL_ERROR "the game did not end normally under the debugger:\n${run_output}\n${run_errors}")
endif()
