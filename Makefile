# Set-up and everyday commands. Each target installs missing build dependencies first.
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Seconds each fuzz target runs for in make fuzz.
FUZZ_SECONDS ?= 60

.PHONY: all deps configure build program run test install bench fuzz cross-test clean

# cmake's own build output is enough: the make it runs need not announce every directory.
MAKEFLAGS += --no-print-directory

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@test -f build/Makefile || cmake --preset default

build: configure
	@cmake --build --preset default -j $(JOBS)

# The program alone, without the tests and benchmarks.
program: configure
	@cmake --build --preset default -j $(JOBS) --target quorvel

run: program
	@./build/quorvel

test: build
	@ctest --preset default -j $(JOBS)

install: build
	cmake --install build --prefix "$(PREFIX)" --strip

# Every benchmark runs, and the solver and batch figures of a build with the software extended
# type come beside the native ones; the target fails at the end when one missed a target.
bench: build
	@cmake --build --preset default -j $(JOBS) --target benchmarks
	@test -f build-soft/Makefile || cmake --preset soft >/dev/null
	@cmake --build --preset soft -j $(JOBS) --target quorvel quorvel_solver_bench
	@missed=0; \
	./build/bench/quorvel_startup_bench || missed=1; \
	./build/bench/quorvel_solver_bench || missed=1; \
	./build-soft/bench/quorvel_solver_bench || missed=1; \
	QUORVEL_SOFT_BINARY=build-soft/quorvel ./build/bench/quorvel_batch_bench || missed=1; \
	./build/bench/quorvel_terminal_bench || missed=1; \
	exit $$missed

# The fuzz targets, built by clang in build-fuzz, each run for FUZZ_SECONDS.
fuzz:
	@scripts/install-deps.sh fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@scripts/run-fuzz.sh $(FUZZ_SECONDS)

# arm64, armhf, i386, s390x and ppc64el builds run under qemu-user, the golden digits checked on
# each; leaves build-cross-<architecture>/quorvel for each (build-cross-aarch64 for arm64).
cross-test: deps
	@JOBS=$(JOBS) scripts/cross-test.sh

clean:
	rm -rf build build-asan build-fuzz build-soft build-pairs build-cross-aarch64 build-cross-armhf \
		build-cross-i386 build-cross-s390x build-cross-ppc64el

# The Debian package, unsigned, left in build/deb/; it is built in a copy of the tree under build/.
.PHONY: deb
deb: deps
	@JOBS=$(JOBS) scripts/build-deb.sh
