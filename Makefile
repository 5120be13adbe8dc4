# Set-up and everyday commands. Each target installs missing build dependencies first.
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Seconds each fuzz target runs for in make fuzz.
FUZZ_SECONDS ?= 60

.PHONY: all deps configure build run test install bench fuzz cross-test clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@test -f build/Makefile || cmake --preset default

build: configure
	@cmake --build --preset default -j $(JOBS)

run: build
	@./build/quorvel

test: build
	@ctest --preset default -j $(JOBS)

install: build
	cmake --install build --prefix "$(PREFIX)" --strip

# The solver and batch figures of a build with the software extended type come beside the
# native ones.
bench: build
	@cmake --build --preset default -j $(JOBS) --target benchmarks
	@test -f build-soft/Makefile || cmake --preset soft >/dev/null
	@cmake --build --preset soft -j $(JOBS) --target quorvel quorvel_solver_bench
	@./build/bench/quorvel_solver_bench
	@./build-soft/bench/quorvel_solver_bench
	@QUORVEL_SOFT_BINARY=build-soft/quorvel ./build/bench/quorvel_batch_bench
	@./build/bench/quorvel_terminal_bench

# The fuzz targets, built by clang in build-fuzz, each run for FUZZ_SECONDS.
fuzz:
	@scripts/install-deps.sh fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@scripts/run-fuzz.sh $(FUZZ_SECONDS)

# arm64 and s390x builds run under qemu-user, the golden digits checked on both; leaves
# build-cross-aarch64/quorvel and build-cross-s390x/quorvel.
cross-test: deps
	@JOBS=$(JOBS) scripts/cross-test.sh

clean:
	rm -rf build build-asan build-fuzz build-soft build-cross-aarch64 build-cross-s390x

# The Debian package, unsigned, left in build/deb/; it is built in a copy of the tree under build/.
.PHONY: deb
deb: deps
	@JOBS=$(JOBS) scripts/build-deb.sh
