# Set-up and everyday commands. Each target installs missing build dependencies first.
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build run test install bench clean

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

bench: build
	@cmake --build --preset default -j $(JOBS) --target benchmarks
	@./build/bench/quorvel_solver_bench
	@./build/bench/quorvel_terminal_bench
	@./build/bench/quorvel_batch_bench

clean:
	rm -rf build build-asan

# The Debian package, unsigned, left in build/deb/; it is built in a copy of the tree under build/.
.PHONY: deb
deb: deps
	@JOBS=$(JOBS) scripts/build-deb.sh
