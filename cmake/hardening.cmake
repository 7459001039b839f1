# Bad input never crashes: the native unit tests built with AddressSanitizer and UBSan, and
# a short run of every libFuzzer target, registered as tests of the native build. Both build
# beside this build dir, in ../asan and ../fuzz (build/native, build/asan, build/fuzz).

# Every unit test executable as one target, so that the sanitizer build makes only these
# (and what they link), in parallel.
get_property(sm_unit_targets DIRECTORY ${CMAKE_SOURCE_DIR}/tests PROPERTY BUILDSYSTEM_TARGETS)
list(FILTER sm_unit_targets INCLUDE REGEX "_test$")
add_custom_target(unit_tests DEPENDS ${sm_unit_targets})

if(SM_SANITIZE)
  # The test framework's headers are half of each test's compile: parse them once.
  list(GET sm_unit_targets 0 sm_first_test)
  foreach(test ${sm_unit_targets})
    if(test STREQUAL sm_first_test)
      target_precompile_headers(${test} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
    else()
      target_precompile_headers(${test} REUSE_FROM ${sm_first_test})
    endif()
  endforeach()
  # The tests are built at -O0 for speed of building; the code under test runs its loops
  # (thumbnail pixels, DXF lines) fast enough only when optimised.
  foreach(lib sm_core sm_platform_fake sm_link sm_capture cadsim_core)
    if(TARGET ${lib})
      target_compile_options(${lib} PRIVATE -O1)
    endif()
  endforeach()
  return()
endif()

set(SM_FUZZ_SECONDS 20 CACHE STRING "Seconds of each fuzz target's run in the tests")
get_filename_component(sm_build_root "${CMAKE_BINARY_DIR}/.." ABSOLUTE)
find_program(SM_BASH bash REQUIRED)

add_test(NAME asan_unit COMMAND ${SM_BASH} ${CMAKE_SOURCE_DIR}/scripts/asan)
set_tests_properties(asan_unit PROPERTIES
  LABELS asan TIMEOUT 1500 ENVIRONMENT "SM_BUILD_ROOT=${sm_build_root}")

# One build of all targets first; the runs then only run.
add_test(NAME fuzz_build COMMAND ${SM_BASH} ${CMAKE_SOURCE_DIR}/scripts/fuzz all)
set_tests_properties(fuzz_build PROPERTIES
  FIXTURES_SETUP fuzz_targets LABELS fuzz TIMEOUT 900
  ENVIRONMENT "SM_BUILD_ROOT=${sm_build_root};SM_FUZZ_BUILD_ONLY=1")

file(GLOB sm_fuzz_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*_fuzz.cpp)
foreach(source ${sm_fuzz_sources})
  get_filename_component(name ${source} NAME_WE)
  string(REGEX REPLACE "_fuzz$" "" target ${name})
  add_test(NAME fuzz_${target} COMMAND ${SM_BASH} ${CMAKE_SOURCE_DIR}/scripts/fuzz ${target} ${SM_FUZZ_SECONDS})
  set_tests_properties(fuzz_${target} PROPERTIES
    FIXTURES_REQUIRED fuzz_targets LABELS fuzz TIMEOUT 600
    ENVIRONMENT "SM_BUILD_ROOT=${sm_build_root}")
endforeach()
