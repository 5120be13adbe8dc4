# Set-up and everyday commands. Each target installs missing build dependencies first.
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Seconds each fuzz target runs for in make fuzz.
FUZZ_SECONDS ?= 60

.PHONY: all deps configure build program run test install bench fuzz clean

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

# Every benchmark runs; the target fails at the end when one missed a target.
bench: build
	@cmake --build --preset default -j $(JOBS) --target benchmarks
	@missed=0; \
	for b in startup solver terminal batch; do ./build/bench/quorvel_$${b}_bench || missed=1; done; \
	exit $$missed

# The fuzz targets, built by clang in build-fuzz, each run for FUZZ_SECONDS.
fuzz:
	@scripts/install-deps.sh fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@scripts/run-fuzz.sh $(FUZZ_SECONDS)

clean:
	rm -rf build build-asan build-fuzz

# The Debian package, unsigned, left in build/deb/; it is built in a copy of the tree under build/.
.PHONY: deb
deb: deps
	@JOBS=$(JOBS) scripts/build-deb.sh
