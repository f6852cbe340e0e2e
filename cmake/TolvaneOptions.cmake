# Compiler flags shared by every target of the project.
add_library(tolvane_warnings INTERFACE)
target_compile_options(tolvane_warnings INTERFACE -Wall -Wextra -Werror)

add_library(tolvane_sanitizers INTERFACE)
if(TOLVANE_SANITIZE)
  set(_san -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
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
