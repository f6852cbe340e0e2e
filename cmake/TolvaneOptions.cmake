# Compiler flags shared by every target of the project.
add_library(tolvane_warnings INTERFACE)
target_compile_options(tolvane_warnings INTERFACE -Wall -Wextra)
# Warnings stop the developer builds; the optimized build that is installed must not fail on a
# newer compiler's new warning.
target_compile_options(tolvane_warnings INTERFACE $<$<NOT:$<CONFIG:Release>>:-Werror>)
# GCC 12's -Wrestrict misfires inside libstdc++'s string concatenation at -O3 (GCC bug 105329),
# failing the optimized build on plain `" " + std::to_string(n)`; the sanitizer build still
# checks restrict at -O1.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(tolvane_warnings INTERFACE $<$<CONFIG:Release>:-Wno-restrict>)
endif()

add_library(tolvane_sanitizers INTERFACE)
# The cross builds run under qemu-user, where LeakSanitizer cannot stop the threads it scans:
# they check undefined behaviour (misaligned access among it) and leave memory to make test.
set(TOLVANE_SANITIZERS "address,undefined" CACHE STRING "What TOLVANE_SANITIZE turns on (-fsanitize=)")
if(TOLVANE_SANITIZE)
  set(_san -fsanitize=${TOLVANE_SANITIZERS} -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_compile_options(tolvane_sanitizers INTERFACE ${_san})
  target_link_options(tolvane_sanitizers INTERFACE ${_san})
endif()

if(TOLVANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TOLVANE_FUZZ needs clang (use the fuzz preset)")
  endif()
  # Every library gets coverage instrumentation; only the fuzz mains link libFuzzer itself.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# The suppressions and options every sanitized executable is linked with (see
# cmake/sanitizers): the file is compiled in, so no environment variable is needed.
if(TOLVANE_SANITIZE OR TOLVANE_FUZZ)
  file(READ ${CMAKE_CURRENT_LIST_DIR}/sanitizers/lsan.supp TOLVANE_LSAN_SUPPRESSIONS)
  set(TOLVANE_UBSAN_SUPPRESSIONS ${CMAKE_CURRENT_LIST_DIR}/sanitizers/ubsan.supp)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${CMAKE_CURRENT_LIST_DIR}/sanitizers/lsan.supp)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/sanitizers/SanitizerDefaults.cpp.in
                 ${CMAKE_BINARY_DIR}/generated/SanitizerDefaults.cpp @ONLY)
  add_library(tolvane_sanitizer_defaults OBJECT ${CMAKE_BINARY_DIR}/generated/SanitizerDefaults.cpp)
endif()
