include(GoogleTest)

# Warnings are errors in our own code.
set(LUDO_WARNINGS -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)

# ludo_library(NAME SOURCES ... [DEPS ...]) : a static library of our own code.
function(ludo_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${LUDO_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# ludo_executable(NAME SOURCES ... [DEPS ...]) : a program, left in build/bin.
function(ludo_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${LUDO_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()

# ludo_test(NAME SOURCES ... [DEPS ...] [LABELS ...]) : a GoogleTest binary whose cases ctest lists
# one by one. LABELS lets ./ludo test pick groups (e2e, screenshot, postgres, fuzz).
function(ludo_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${LUDO_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set(properties TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "LUDO_BIN_DIR=${CMAKE_BINARY_DIR}/bin;LUDO_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${properties})
endfunction()
