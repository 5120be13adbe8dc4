# s390x (big-endian) with Debian's cross compiler and the libraries of Debian's s390x packages
# unpacked into a sysroot (scripts/cross-s390x-sysroot.sh), which is also where qemu-s390x finds
# the loader and the libraries when it runs what is built.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(CMAKE_C_COMPILER s390x-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER s390x-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE s390x-linux-gnu)

get_filename_component(quorvel_s390x_sysroot "${CMAKE_CURRENT_LIST_DIR}/../build-cross-s390x/sysroot"
                       ABSOLUTE)
set(QUORVEL_S390X_SYSROOT "${quorvel_s390x_sysroot}" CACHE PATH "The s390x libraries")

# The compiler keeps its own C library; the sysroot adds the libraries' headers and files.
set(CMAKE_FIND_ROOT_PATH "${QUORVEL_S390X_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(quorvel_s390x_libraries
    "${QUORVEL_S390X_SYSROOT}/usr/lib/s390x-linux-gnu:${QUORVEL_S390X_SYSROOT}/lib/s390x-linux-gnu")
set(CMAKE_CXX_FLAGS_INIT
    "-isystem ${QUORVEL_S390X_SYSROOT}/usr/include/s390x-linux-gnu -isystem ${QUORVEL_S390X_SYSROOT}/usr/include")
set(CMAKE_C_FLAGS_INIT "${CMAKE_CXX_FLAGS_INIT}")
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-L${QUORVEL_S390X_SYSROOT}/usr/lib/s390x-linux-gnu -L${QUORVEL_S390X_SYSROOT}/lib/s390x-linux-gnu -Wl,-rpath-link,${quorvel_s390x_libraries}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${CMAKE_EXE_LINKER_FLAGS_INIT}")

set(ENV{PKG_CONFIG_LIBDIR}
    "${QUORVEL_S390X_SYSROOT}/usr/lib/s390x-linux-gnu/pkgconfig:${QUORVEL_S390X_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${QUORVEL_S390X_SYSROOT}")

# Test discovery and ctest run the test programs under the emulator, with the sysroot's loader.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-s390x -L "${QUORVEL_S390X_SYSROOT}")
