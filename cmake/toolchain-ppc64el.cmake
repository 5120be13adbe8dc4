# ppc64el (64-bit POWER, little-endian) with Debian's cross compiler and the libraries of Debian's
# ppc64el packages in build-cross-ppc64el/sysroot, run under qemu-ppc64le. Its long double is
# IBM's double-double, not the x87 format: Extended is the software type there.
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(quorvel_cross_arch ppc64el)
set(quorvel_cross_triplet powerpc64le-linux-gnu)
set(quorvel_cross_qemu qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-sysroot.cmake)
