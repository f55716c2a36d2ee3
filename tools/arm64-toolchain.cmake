# The cross build for arm64 Debian: Debian's cross compiler, the arm64 libraries that a
# multiarch install puts beside the machine's own (dpkg --add-architecture arm64), and qemu's
# user mode to run the tests. The test command builds the core libraries with it
# (-DRUDI_DESKTOP=OFF -DRUDI_CORE_ONLY=ON).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# The wrapper of pkgconf:arm64 reads the .pc files of the arm64 libraries.
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config)
# The multiarch install keeps the arm64 loader and libraries where an arm64 system has them, so
# qemu needs no folder of its own (-L) to find them.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
