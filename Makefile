# The set-up commands: `make play`, `make test`, `make install PREFIX=...`.
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
# The build's own make runs print no "Entering/Leaving directory" lines.
MAKEFLAGS += --no-print-directory

.PHONY: deps build play test sanitize fuzz fuzz-build bench install clean

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# Plays in a window when there is a display; without one, plays every level by its hint.
# SERVICES=1: the window run talks to the local dev services (remote configuration,
# promotion videos, push), started for the run and stopped at its end.
SERVICES ?=
play: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ] && [ -n "$(SERVICES)" ]; then \
	  tools/dev-services/with-dev-services $(BUILD)/zentrovo --config tools/dev-services/config.json; \
	elif [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then $(BUILD)/zentrovo; \
	else \
	  if [ -n "$(SERVICES)" ]; then echo "play: no display; SERVICES=1 needs a window"; fi; \
	  $(BUILD)/zentrovo autoplay; fi

# One line per failed test and the summary; the whole output is in $(BUILD)/test.log.
test: build
	@scripts/run-tests $(BUILD) $(JOBS)

sanitize: deps
	@cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DZENTROVO_SANITIZE=ON >/dev/null
	@cmake --build build-sanitize -j $(JOBS)
	@scripts/run-tests build-sanitize $(JOBS)

# The libFuzzer programs (clang 14), each run FUZZ_SECONDS on its corpus in fuzz/corpus.
FUZZ_SECONDS ?= 60
fuzz: fuzz-build
	@scripts/run-fuzzers build-fuzz $(FUZZ_SECONDS)

fuzz-build: deps
	@cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Fuzz -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only" \
	  -DCMAKE_CXX_COMPILER=clang++-14 -DZENTROVO_FUZZ=ON >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzzers

bench: build
	@for b in $(BUILD)/bench_*; do echo "== $$b"; $$b; done

install: build
	@cmake --install $(BUILD) --prefix "$(PREFIX)"

clean:
	rm -rf $(BUILD) build-sanitize build-fuzz
