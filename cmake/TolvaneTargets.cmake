# Helpers that keep each folder's CMakeLists short. Sources are globbed (with
# CONFIGURE_DEPENDS) so that adding a class is adding its two files.

# tolvane_library(NAME [DEPS targets...]): one static library from every .cpp under the
# current folder, excluding main.cpp files.
function(tolvane_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} tolvane_sanitizers PRIVATE tolvane_warnings)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS} tolvane_sanitizers)
  endif()
endfunction()

# tolvane_executable(NAME SOURCES... [DEPS targets...])
function(tolvane_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} tolvane_sanitizers tolvane_warnings)
  if(TARGET tolvane_sanitizer_defaults)
    target_sources(${name} PRIVATE $<TARGET_OBJECTS:tolvane_sanitizer_defaults>)
  endif()
endfunction()

# tolvane_test_suite(NAME [DEPS targets...]): one GoogleTest program from every .cpp in the
# current folder, registered with ctest test by test.
function(tolvane_test_suite name)
  cmake_parse_arguments(ARG "" "" "DEPS;PROPERTIES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  tolvane_executable(${name} SOURCES ${srcs} DEPS ${ARG_DEPS} GTest::gtest GTest::gmock tolvane_test_main)
  include(GoogleTest)
  # Listing the tests of a big program under the emulator of a cross build takes a while.
  set(_discovery 60)
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    set(_discovery 300)
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    # One variable only: gtest_discover_tests flattens a list-valued ENVIRONMENT. The SDL
    # drivers are set by the shared test main instead.
    PROPERTIES ENVIRONMENT "TOLVANE_ASSET_DIR=${TOLVANE_ASSET_DIR}" ${ARG_PROPERTIES}
    DISCOVERY_TIMEOUT ${_discovery})
endfunction()

# tolvane_benchmark(NAME SOURCES... [DEPS targets...]): a Google Benchmark program; make bench
# runs every one of them and keeps their JSON in build/bench/.
function(tolvane_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  tolvane_executable(${name} SOURCES ${ARG_SOURCES} DEPS ${ARG_DEPS} benchmark::benchmark)
  set_property(GLOBAL APPEND PROPERTY TOLVANE_BENCHMARKS ${name})
endfunction()

# tolvane_fuzzer(NAME SOURCES... [DEPS targets...]): a libFuzzer target.
function(tolvane_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  tolvane_executable(${name} SOURCES ${ARG_SOURCES} DEPS ${ARG_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_property(GLOBAL APPEND PROPERTY TOLVANE_FUZZERS ${name})
endfunction()

# Adds every direct child folder of the current one that has a CMakeLists.txt.
macro(tolvane_add_subdirectories)
  file(GLOB _children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(_child ${_children})
    if(IS_DIRECTORY ${_child} AND EXISTS ${_child}/CMakeLists.txt)
      add_subdirectory(${_child})
    endif()
  endforeach()
endmacro()

# tolvane_program_path(VAR TARGET): a path that starts TARGET's program from a script or from
# another program. In a cross build that is a small script running it under the emulator (no
# binfmt registration is needed on the machine); otherwise the program itself.
function(tolvane_program_path var target)
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " _emulator)
    set(_script ${CMAKE_BINARY_DIR}/emulated/${target})
    get_property(_written GLOBAL PROPERTY TOLVANE_EMULATED_${target})
    if(NOT _written)
      file(GENERATE OUTPUT ${_script}
        CONTENT "#!/bin/sh\nexec ${_emulator} \"$<TARGET_FILE:${target}>\" \"$@\"\n"
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                         WORLD_READ WORLD_EXECUTE)
      set_property(GLOBAL PROPERTY TOLVANE_EMULATED_${target} TRUE)
    endif()
    set(${var} ${_script} PARENT_SCOPE)
  else()
    set(${var} $<TARGET_FILE:${target}> PARENT_SCOPE)
  endif()
endfunction()

# tolvane_test_timeout(TEST SECONDS): the test's time limit, several times longer in a cross
# build, whose programs run under an emulator; the test's own waits read the same factor from
# TOLVANE_TEST_TIME_SCALE.
set(TOLVANE_EMULATED_SLOWDOWN 8)
function(tolvane_test_timeout test seconds)
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    math(EXPR seconds "${seconds} * ${TOLVANE_EMULATED_SLOWDOWN}")
    set_tests_properties(${test} PROPERTIES ENVIRONMENT_MODIFICATION
      "TOLVANE_TEST_TIME_SCALE=set:${TOLVANE_EMULATED_SLOWDOWN}")
  endif()
  set_tests_properties(${test} PROPERTIES TIMEOUT ${seconds})
endfunction()
