# zel_library(NAME <target> [DEPS <targets...>] [PRIVATE_DEPS <targets...>])
# A layer library: sources under src/, public headers under include/.
# Our own code is compiled with high warnings; warnings are errors so none creep in.
function(zel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Woverloaded-virtual -Werror)
  # GCC 12 with optimisation reports -Wrestrict inside libstdc++ for plain "text" + std::string
  # (GCC bugs 105329 and 105651), which would fail every Release build; later versions are fixed.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

function(zel_library target)
  cmake_parse_arguments(ZL "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_link_libraries(${target} PUBLIC ${ZL_DEPS} PRIVATE ${ZL_PRIVATE_DEPS})
    zel_warnings(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_link_libraries(${target} INTERFACE ${ZL_DEPS})
  endif()
endfunction()

# zel_test(NAME <target> DEPS <targets...> [TIMEOUT seconds]): every *.cpp under the calling folder is
# one GoogleTest binary. TIMEOUT, for binaries whose cases run whole programs, replaces the test
# command's default limit for each of their cases.
function(zel_test target)
  cmake_parse_arguments(ZT "" "TIMEOUT" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${target} ${srcs})
  target_link_libraries(${target} PRIVATE ${ZT_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  zel_warnings(${target})
  set(timeout_property "")
  if(ZT_TIMEOUT)
    set(timeout_property TIMEOUT ${ZT_TIMEOUT})
  endif()
  # gtest_discover_tests splits property values at ';', so each variable goes in its own property.
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "ZELVANE_DATA_DIR=${CMAKE_BINARY_DIR}/test-data/${target}"
               ENVIRONMENT_MODIFICATION "ZELVANE_ASSETS=set:${CMAKE_BINARY_DIR}/assets"
               ${timeout_property})
  if(TARGET zel_assets)
    add_dependencies(${target} zel_assets)
  endif()
endfunction()
