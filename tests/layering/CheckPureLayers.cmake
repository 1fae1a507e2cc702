# Fails when a pure layer includes SDL or Cairo: only backends/ and program entry points may.
set(pure_layers platform framework model levels ui board services game worldart app editor)
set(offenders "")
foreach(layer ${pure_layers})
  # A layer's own sources and headers, and those of its rooms (services/<room>/src, .../include).
  file(GLOB_RECURSE files ${ROOT}/${layer}/src/*.cpp ${ROOT}/${layer}/src/*.h ${ROOT}/${layer}/include/*.h
    ${ROOT}/${layer}/*/src/*.cpp ${ROOT}/${layer}/*/src/*.h ${ROOT}/${layer}/*/include/*.h)
  foreach(f ${files})
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL|cairo)")
    if(lines)
      list(APPEND offenders "${f}: ${lines}")
    endif()
  endforeach()
endforeach()
if(offenders)
  string(REPLACE ";" "\n" msg "${offenders}")
  message(FATAL_ERROR "Pure layers must not include SDL or Cairo:\n${msg}")
endif()
message(STATUS "No pure layer includes SDL or Cairo")
