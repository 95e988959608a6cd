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
# one by one, run from the repository root with LUDO_BIN_DIR set. LABELS lets ./ludo test pick
# groups (e2e, screenshot, postgres, fuzz).
function(ludo_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${LUDO_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  # Properties pass through gtest_discover_tests, which loses list separators: one environment
  # variable, and several labels joined into one word ("e2e_screenshot"; ctest -L matches by regex).
  set(properties TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "LUDO_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
  if(ARG_LABELS)
    list(JOIN ARG_LABELS "_" label)
    list(APPEND properties LABELS ${label})
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${properties})
endfunction()

# ludo_add_subfolders([EXCEPT name...]) : adds every folder below the current one that has a
# CMakeLists.txt, in name order, except the ones named (added by hand first, for instance).
function(ludo_add_subfolders)
  cmake_parse_arguments(ARG "" "" "EXCEPT" ${ARGN})
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    get_filename_component(leaf ${child} NAME)
    if(IS_DIRECTORY ${child} AND NOT leaf IN_LIST ARG_EXCEPT AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# ludo_check_arrows(TARGET FORBID name...) : stops the configuration when TARGET links any of the
# named targets, directly or through the libraries it links (a static library's private dependencies
# are linked too, so they count). The dependency arrows of docs/architecture.md are stated with it.
function(ludo_check_arrows target)
  cmake_parse_arguments(ARG "" "" "FORBID" ${ARGN})
  if(NOT TARGET ${target})
    return()
  endif()
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    if(current IN_LIST ARG_FORBID)
      message(FATAL_ERROR "${target} links ${current}, against the dependency arrows of docs/architecture.md")
    endif()
    get_target_property(imported ${current} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(type ${current} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(deps ${current} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(deps ${current} LINK_LIBRARIES)
    endif()
    if(deps)
      list(APPEND queue ${deps})
    endif()
  endwhile()
endfunction()
