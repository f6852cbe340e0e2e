# 64-bit ARM (arm64), as on current phones: make test-arm64.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(TOLVANE_CROSS_TRIPLET aarch64-linux-gnu)
set(TOLVANE_CROSS_DEBIAN_ARCH arm64)
set(TOLVANE_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
