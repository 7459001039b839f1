# Bad input never crashes. Two native builds of their own check that, each in a folder
# below the build root (build/asan, build/fuzz):
#   SM_SANITIZE  everything native with AddressSanitizer and UBSan: scripts/test runs its
#                ctest (unit tests, tool checks, end-to-end tests); scripts/asan runs its unit
#                test executables alone (target unit_tests builds just those);
#   SM_FUZZ      the libFuzzer targets fuzz/*_fuzz.cpp (clang only; target fuzz_targets).

option(SM_SANITIZE "Build native code with AddressSanitizer and UBSan" OFF)
option(SM_FUZZ "Build the libFuzzer targets of fuzz/ (clang only) instead of the tests" OFF)

if(SM_SANITIZE AND SM_FUZZ)
  message(FATAL_ERROR "SM_SANITIZE and SM_FUZZ are builds of their own: configure one folder for each")
endif()
if((SM_SANITIZE OR SM_FUZZ) AND WIN32)
  message(FATAL_ERROR "the sanitizer and fuzz builds are native builds")
endif()

if(SM_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(SM_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "SM_FUZZ needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
  endif()
  # Every library the targets link carries the coverage instrumentation; only the targets
  # link the fuzzer's main.
  add_compile_options(-g -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Called after the tests are added: every unit test executable as one target, so that the
# sanitizer build makes only these (and what they link), in parallel.
function(sm_sanitize_unit_tests)
  get_property(unit_targets DIRECTORY ${CMAKE_SOURCE_DIR}/tests/unit PROPERTY BUILDSYSTEM_TARGETS)
  list(FILTER unit_targets INCLUDE REGEX "_test$")
  if(NOT unit_targets)
    message(FATAL_ERROR "no unit test targets under tests/unit")
  endif()
  add_custom_target(unit_tests DEPENDS ${unit_targets})
  if(NOT SM_SANITIZE)
    return()
  endif()
  # The test framework's headers are half of each test's compile: parse them once.
  list(GET unit_targets 0 first_test)
  foreach(test ${unit_targets})
    if(test STREQUAL first_test)
      target_precompile_headers(${test} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
    else()
      target_precompile_headers(${test} REUSE_FROM ${first_test})
    endif()
  endforeach()
  # The tests are built at -O0 for speed of building; the code under test runs its loops
  # (thumbnail pixels, DXF lines) fast enough only when optimised.
  foreach(lib sm_core sm_test_support sm_link sm_capture cadsim_core)
    target_compile_options(${lib} PRIVATE -O1)
  endforeach()
endfunction()
