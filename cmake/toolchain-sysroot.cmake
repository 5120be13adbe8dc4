# What the toolchains of the sysroot builds share (toolchain-s390x.cmake, toolchain-ppc64el.cmake):
# Debian's cross compiler for quorvel_cross_triplet, with the libraries of Debian's packages for
# the architecture quorvel_cross_arch unpacked into build-cross-<arch>/sysroot
# (scripts/cross-sysroot.sh), which is also where qemu (quorvel_cross_qemu) finds the loader and
# the libraries when it runs what is built.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${quorvel_cross_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${quorvel_cross_triplet}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${quorvel_cross_triplet})

get_filename_component(quorvel_cross_default_sysroot
                       "${CMAKE_CURRENT_LIST_DIR}/../build-cross-${quorvel_cross_arch}/sysroot" ABSOLUTE)
set(QUORVEL_CROSS_SYSROOT "${quorvel_cross_default_sysroot}" CACHE PATH
    "The ${quorvel_cross_arch} libraries")
set(quorvel_sysroot "${QUORVEL_CROSS_SYSROOT}")

# The compiler keeps its own C library; the sysroot adds the libraries' headers and files.
set(CMAKE_FIND_ROOT_PATH "${quorvel_sysroot}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(quorvel_sysroot_libraries
    "${quorvel_sysroot}/usr/lib/${quorvel_cross_triplet}:${quorvel_sysroot}/lib/${quorvel_cross_triplet}")
set(CMAKE_CXX_FLAGS_INIT
    "-isystem ${quorvel_sysroot}/usr/include/${quorvel_cross_triplet} -isystem ${quorvel_sysroot}/usr/include")
set(CMAKE_C_FLAGS_INIT "${CMAKE_CXX_FLAGS_INIT}")
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-L${quorvel_sysroot}/usr/lib/${quorvel_cross_triplet} -L${quorvel_sysroot}/lib/${quorvel_cross_triplet} -Wl,-rpath-link,${quorvel_sysroot_libraries}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${CMAKE_EXE_LINKER_FLAGS_INIT}")

set(ENV{PKG_CONFIG_LIBDIR}
    "${quorvel_sysroot}/usr/lib/${quorvel_cross_triplet}/pkgconfig:${quorvel_sysroot}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${quorvel_sysroot}")

# Test discovery and ctest run the test programs under the emulator, with the sysroot's loader.
set(CMAKE_CROSSCOMPILING_EMULATOR ${quorvel_cross_qemu} -L "${quorvel_sysroot}")
