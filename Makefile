# Entry points for players, developers and CI. Each target installs what it needs first.
.PHONY: all bootstrap build run test asan-test bench fuzz clean

# With a display the game opens its window and plays until it is closed; without one the scripted
# player plays five customer visits headless and prints one line per visit.
ifneq ($(DISPLAY)$(WAYLAND_DISPLAY),)
RUN_ARGS ?=
else
RUN_ARGS ?= --headless --autoplay 5
endif

all: build

bootstrap:
	@scripts/bootstrap

build: bootstrap
	@cmake --preset release >/dev/null
	@cmake --build --preset release

run: build
	./build/release/pelmora $(RUN_ARGS)

test: bootstrap
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev
	@ctest --preset dev

asan-test: bootstrap
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan
	@ctest --preset asan

# Every benchmark against its lower bound, printed as the README's "Measured" table.
bench: build
	@scripts/measure

# Every fuzz target for FUZZ_SECONDS (default 60) each; scripts/fuzz says what it seeds and keeps.
fuzz: bootstrap
	@scripts/fuzz

clean:
	rm -rf build
