# Cross-build for Linux with Debian's cross compilers, for one target named
# by its GNU triple in POSCOMPARE_TARGET: i686-linux-gnu, s390x-linux-gnu,
# aarch64-linux-gnu or arm-linux-gnueabihf (armhf: ARMv7, hardware floating
# point), from g++-TARGET. The programs run under qemu-user, or for i686 on
# this machine, on Debian's i386 C library (the i386 architecture added,
# with libc6:i386 and libstdc++6:i386), where memcheck runs too:
#   cmake -S . -B build-aarch64-linux-gnu -DCMAKE_TOOLCHAIN_FILE=cmake/linux-cross.cmake -DPOSCOMPARE_TARGET=aarch64-linux-gnu
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES POSCOMPARE_TARGET)
if(NOT POSCOMPARE_TARGET MATCHES "^(i686|s390x|aarch64|arm)-linux-gnu(eabihf)?$")
  message(FATAL_ERROR "POSCOMPARE_TARGET is \"${POSCOMPARE_TARGET}\"; set it "
    "to i686-linux-gnu, s390x-linux-gnu, aarch64-linux-gnu or "
    "arm-linux-gnueabihf")
endif()
set(cpu ${CMAKE_MATCH_1})
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${cpu})
set(CMAKE_C_COMPILER ${POSCOMPARE_TARGET}-gcc)
set(CMAKE_CXX_COMPILER ${POSCOMPARE_TARGET}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${POSCOMPARE_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
if(NOT cpu STREQUAL i686)
  find_program(POSCOMPARE_QEMU NAMES qemu-${cpu} qemu-${cpu}-static)
  if(POSCOMPARE_QEMU)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${POSCOMPARE_QEMU} -L ${CMAKE_FIND_ROOT_PATH})
  endif()
endif()
