# Cross build of Tessaron2 for its board (32-bit ARM, Debian armhf) with Debian's cross compiler
# and a sysroot of Debian's armhf packages (scripts/build-armhf.sh prepares both).
# Configure with -DCMAKE_SYSROOT=<sysroot>, or with VELMORA_ARMHF_SYSROOT in the environment.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)

set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)

if(NOT CMAKE_SYSROOT)
  set(CMAKE_SYSROOT "$ENV{VELMORA_ARMHF_SYSROOT}")
endif()
if(NOT CMAKE_SYSROOT OR NOT EXISTS "${CMAKE_SYSROOT}/usr/lib/arm-linux-gnueabihf")
  message(FATAL_ERROR "No armhf sysroot: give -DCMAKE_SYSROOT=<folder> (scripts/build-armhf.sh makes one)")
endif()

# Libraries, headers and CMake packages from the sysroot; programs (moc, lrelease) from the host.
set(CMAKE_FIND_ROOT_PATH "${CMAKE_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests and build steps that run a program of this build run it under the emulator, which finds
# the program's libraries in the sysroot.
find_program(VELMORA_QEMU_ARM qemu-arm)
if(VELMORA_QEMU_ARM)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${VELMORA_QEMU_ARM};-L;${CMAKE_SYSROOT}")
endif()
