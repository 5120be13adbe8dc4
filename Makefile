# Set-up and everyday commands. Each target first installs the missing packages of its group of
# scripts/install-deps.sh, and only those: make run the build group, make test the test group.
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Seconds each fuzz target runs for in make fuzz.
FUZZ_SECONDS ?= 60
# The configure preset of build/ for the tests: default, or ci (compiler warnings are errors).
PRESET ?= default

.PHONY: all build program run test install bench screenshot fuzz cross-test deb clean

# cmake's own build output is enough: the make it runs need not announce every directory.
MAKEFLAGS += --no-print-directory

# build/ serves the program alone and the whole build alike: make run configures it without the
# tests when nothing has configured it yet, and make test turns them on (or chooses the preset's
# warnings) when its cache says otherwise; the sources are compiled once either way.
werror.default := OFF
werror.ci := ON
ifeq ($(werror.$(PRESET)),)
$(error PRESET is default or ci, not $(PRESET))
endif
configured_with_tests = grep -qx 'BUILD_TESTING:BOOL=ON' build/CMakeCache.txt 2>/dev/null && \
	grep -qx 'QUORVEL_WERROR:BOOL=$(werror.$(PRESET))' build/CMakeCache.txt

all: build

# The program, its tests and its benchmarks.
build:
	@scripts/install-deps.sh test
	@$(configured_with_tests) || cmake --preset $(PRESET)
	@cmake --build --preset $(PRESET) -j $(JOBS)

# The program alone, without the tests and benchmarks: build/quorvel.
program:
	@scripts/install-deps.sh build
	@test -f build/CMakeCache.txt || cmake --preset program
	@cmake --build --preset default -j $(JOBS) --target quorvel

run: program
	@./build/quorvel

# A line for each test that fails and the summary; ctest's whole output is kept in build/Testing.
test: build
	@scripts/run-tests.sh $(PRESET) $(JOBS)

install: program
	cmake --install build --prefix "$(PREFIX)" --strip

# Every benchmark runs, and the solver and batch figures of a build with the software extended
# type come beside the native ones; the target fails at the end when one missed a target.
bench: build
	@test -f build-soft/CMakeCache.txt || cmake --preset soft >/dev/null
	@cmake --build --preset soft -j $(JOBS) --target quorvel quorvel_solver_bench
	@missed=0; \
	./build/bench/quorvel_startup_bench || missed=1; \
	./build/bench/quorvel_solver_bench || missed=1; \
	./build-soft/bench/quorvel_solver_bench || missed=1; \
	QUORVEL_SOFT_BINARY=build-soft/quorvel ./build/bench/quorvel_batch_bench || missed=1; \
	./build/bench/quorvel_terminal_bench || missed=1; \
	exit $$missed

# docs/screenshot.svg, drawn from the screen of the program in build/ on a pseudo-terminal; a
# test fails while the committed picture differs from what the program draws.
screenshot: build
	@./build/tests/quorvel_screenshot docs/screenshot.svg

# The fuzz targets this build made (in build-fuzz/fuzz/), each run for FUZZ_SECONDS.
fuzz:
	@scripts/install-deps.sh fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@scripts/run-fuzz.sh $(FUZZ_SECONDS)

# arm64, armhf, i386, s390x and ppc64el builds run under qemu-user, the golden digits checked on
# each; leaves build-cross-<architecture>/quorvel for each (build-cross-aarch64 for arm64). The
# script installs its own packages, after adding the architectures.
cross-test:
	@JOBS=$(JOBS) scripts/cross-test.sh

clean:
	rm -rf build build-asan build-tsan build-fuzz build-soft build-pairs build-cross-*

# The Debian package, unsigned, left in build/deb/; it is built in a copy of the tree under build/.
deb:
	@scripts/install-deps.sh package
	@JOBS=$(JOBS) scripts/build-deb.sh
