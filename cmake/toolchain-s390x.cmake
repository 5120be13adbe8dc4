# s390x (big-endian) with Debian's cross compiler and the libraries of Debian's s390x packages in
# build-cross-s390x/sysroot, run under qemu-s390x.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(quorvel_cross_arch s390x)
set(quorvel_cross_triplet s390x-linux-gnu)
set(quorvel_cross_qemu qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-sysroot.cmake)
