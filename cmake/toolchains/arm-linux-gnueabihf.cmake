# 32-bit ARM (armhf): 32-bit long and pointers, as on older phones: make test-armhf.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(TOLVANE_CROSS_TRIPLET arm-linux-gnueabihf)
set(TOLVANE_CROSS_DEBIAN_ARCH armhf)
set(TOLVANE_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
# ARM state, not Debian's default Thumb-2: GCC's alignment check takes the Thumb bit of a
# function's address for a misaligned reference wherever a function initialises a
# std::function; in ARM state functions are word-aligned and the check stays on for data.
set(CMAKE_C_FLAGS_INIT -marm)
# GCC notes every std::map iterator passed by value that its 7.1 release passed differently on
# 32-bit ARM; all of this program is built by one compiler, so the notes say nothing here.
set(CMAKE_CXX_FLAGS_INIT "-marm -Wno-psabi")
