# i386 with Debian's cross compiler (whose default is Debian's i686 baseline) and the i386
# libraries installed beside the host's through multiarch (dpkg --add-architecture i386): headers
# in /usr/include, libraries in /usr/lib/i386-linux-gnu. The test programs run under qemu-i386;
# a program a test starts runs on this machine's processor, which runs i386 code itself.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
# pkg-config reads the i386 .pc files only.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-i386)
