# armhf (32-bit ARMv7, hard float) with Debian's cross compiler and the armhf libraries installed
# beside the host's through multiarch (dpkg --add-architecture armhf): headers in /usr/include,
# libraries in /usr/lib/arm-linux-gnueabihf. The programs built run under qemu-user through
# binfmt_misc.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)
# pkg-config reads the armhf .pc files only.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/arm-linux-gnueabihf/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
# GCC notes at every std::vector of a struct with doubles that GCC 7.1 changed how it passes them
# on ARM; nothing here is built against code from before then, so the note says nothing.
set(CMAKE_CXX_FLAGS_INIT "-Wno-psabi")
