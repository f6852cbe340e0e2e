# The two commands of the README, plus benchmarks and fuzzing.
#   make play   bootstrap, build, run the game (ARGS="--level 3" passes options)
#   make test   bootstrap, build with ASan and UBSan, check the sources under clang -Werror
#               too (it flags what GCC lets pass), run every test through ctest
#   make bench  optimized build, every benchmark, JSON into build/bench/
#   make fuzz   clang build, every fuzz target for FUZZ_SECONDS each
#   make install   optimized build, installed under PREFIX (default ~/.local)
#   make soak   every level under seeded random input for SOAK_FRAMES frames, ASan and LSan;
#               the same play in the optimized build for the memory
#   make crash-trials   CRASH_TRIALS random-moment SIGKILLs, the store checked after each
#   make tidy   clang-tidy's fault-finding checks (.clang-tidy) over the sources of the ASan build
#   make test-arm64, make test-armhf   the game, tools and tests cross-built for 64-bit or 32-bit
#               ARM (UBSan), every test run under qemu-user with the asset pack the host drew
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
# Fuzz targets run side by side, this many at once.
FUZZ_JOBS ?= 1
ARGS ?=
# make install puts the game under this prefix (bin/, share/tolvane, the menu entry and icon).
PREFIX ?= $(HOME)/.local
SOAK_FRAMES ?= 100000
SOAK_JOBS ?= 3
CRASH_TRIALS ?= 1000
# Tests run side by side under emulation (each mostly waits on qemu's translation).
CROSS_TEST_JOBS ?= 8

.PHONY: play test bench fuzz install soak crash-trials tidy bootstrap release format clean \
  test-arm64 test-armhf host-assets

bootstrap:
	@scripts/bootstrap

release: bootstrap
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

play: release
	build/release/app/tolvane $(ARGS)

test: bootstrap
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	scripts/clang-warnings build/asan $(JOBS)
	ctest --preset asan

# The asset pack drawn once by the host's tools; the cross builds read it from here.
host-assets: bootstrap
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) --target tolvane_assets

test-arm64 test-armhf: test-%: host-assets
	scripts/bootstrap --cross $*
	cmake --preset $* >/dev/null
	cmake --build --preset $* -j $(JOBS)
	ctest --preset $* -j $(CROSS_TEST_JOBS)

bench: bootstrap
	cmake --preset release -DTOLVANE_BENCH=ON >/dev/null
	cmake --build --preset release -j $(JOBS)
	scripts/run-benchmarks build/release build/bench

install: release
	cmake --install build/release --prefix "$(PREFIX)"

soak: bootstrap
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS) --target tolvane-soak tolvane_assets
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) --target tolvane-soak tolvane_assets
	scripts/soak build/asan/app/tolvane-soak $(SOAK_FRAMES) $(SOAK_JOBS) build/release/app/tolvane-soak

crash-trials: release
	scripts/crash-trials build/release/app/tolvane-soak levels/replays/level01.replay \
	  levels/replays/level01-revives.replay $(CRASH_TRIALS)

fuzz: bootstrap
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	scripts/run-fuzzers build/fuzz $(FUZZ_SECONDS) $(FUZZ_JOBS)

tidy: bootstrap
	cmake --preset asan >/dev/null
	run-clang-tidy -quiet -p build/asan -j $(JOBS) '$(CURDIR)/(actors|app|engine|game|levelformat|platform|screens|services|tests|tools|ui)/'

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
