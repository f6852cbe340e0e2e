# Shared by the cross toolchain files: Debian's cross compiler for TOLVANE_CROSS_TRIPLET, the
# multiarch libraries of that architecture (dpkg --add-architecture, then the :ARCH -dev
# packages of deps/debian-cross-packages.txt), and qemu-user to run what it builds.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${TOLVANE_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${TOLVANE_CROSS_TRIPLET}-g++)
# Multiarch: the target's libraries sit in /usr/lib/TRIPLET beside the host's, its headers
# in /usr/include; find_library looks in the TRIPLET folder first.
set(CMAKE_LIBRARY_ARCHITECTURE ${TOLVANE_CROSS_TRIPLET})
set(PKG_CONFIG_EXECUTABLE ${TOLVANE_CROSS_TRIPLET}-pkg-config CACHE FILEPATH "")

# The libc6 of the target architecture puts its loader in /lib, so qemu needs no -L.
set(CMAKE_CROSSCOMPILING_EMULATOR ${TOLVANE_CROSS_QEMU})

# JNI: the JVM library of the target architecture; the headers are the host JDK's, the same
# on every Linux processor (jni_md.h picks jlong's type from _LP64).
set(_jvm /usr/lib/jvm/java-17-openjdk-${TOLVANE_CROSS_DEBIAN_ARCH})
set(_host_jdk /usr/lib/jvm/java-17-openjdk-amd64)
set(JAVA_HOME ${_jvm})
set(JAVA_JVM_LIBRARY ${_jvm}/lib/server/libjvm.so CACHE FILEPATH "")
set(JAVA_AWT_LIBRARY ${_jvm}/lib/libawt.so CACHE FILEPATH "")
set(JAVA_INCLUDE_PATH ${_host_jdk}/include CACHE PATH "")
set(JAVA_INCLUDE_PATH2 ${_host_jdk}/include/linux CACHE PATH "")
set(JAVA_AWT_INCLUDE_PATH ${_host_jdk}/include CACHE PATH "")
