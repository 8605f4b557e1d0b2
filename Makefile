# Entry points: `make run` plays the game, `make test` builds and runs every test.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: deps configure build run test asan test-asan bench fuzz-build fuzz clean

deps:
	@scripts/install-deps

build/default/build.ninja: CMakeLists.txt CMakePresets.json | deps
	cmake --preset default

configure: deps
	cmake --preset default

build: deps build/default/build.ninja
	cmake --build --preset default -j $(JOBS)

run: build
	build/default/cavolta $(ARGS) play

test: build
	ctest --preset default

build/asan/build.ninja: CMakeLists.txt CMakePresets.json | deps
	cmake --preset asan

asan: deps build/asan/build.ninja
	cmake --build --preset asan -j $(JOBS)

test-asan: asan
	ctest --preset asan

# libFuzzer targets (clang): `make fuzz` runs each for FUZZ_SECONDS (default 10 minutes).
FUZZ_SECONDS ?= 600
export FUZZ_SECONDS

build/fuzz/build.ninja: CMakeLists.txt CMakePresets.json | deps
	cmake --preset fuzz

fuzz-build: deps build/fuzz/build.ninja
	cmake --build --preset fuzz -j $(JOBS)

fuzz: fuzz-build
	scripts/fuzz

bench: build
	@for b in build/default/bench/bench_*; do $$b; done

clean:
	rm -rf build
