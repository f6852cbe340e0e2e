# 32-bit ARM (armhf): 32-bit long and pointers, as on older phones: make test-armhf.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(TOLVANE_CROSS_TRIPLET arm-linux-gnueabihf)
set(TOLVANE_CROSS_DEBIAN_ARCH armhf)
set(TOLVANE_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
