# Two commands for a fresh Debian machine: `make test` and `make run`. Both install what is
# missing first.
JOBS ?= $(shell nproc)
PRESETS := native win64 win32

.PHONY: all deps build test run fuzz format clean $(PRESETS)

all: build

deps:
	@tools/install-deps.sh

$(PRESETS): deps
	@cmake --preset $@ >/dev/null
	@cmake --build --preset $@ -j $(JOBS)

build: $(PRESETS)

fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@ctest --preset fuzz

test: build fuzz
	ctest --preset native
	ctest --preset win64
	ctest --preset win32

run: deps win64
	@tools/run.sh build/win64/Orvane.scr

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build out
