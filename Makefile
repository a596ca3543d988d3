# Two commands for a fresh Debian machine: `make test` and `make run`. Both install what is
# missing first.
JOBS ?= $(shell nproc)
PRESETS := native win64 win32 web

.PHONY: all deps build test run deb fuzz format clean $(PRESETS)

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

# Every preset is built and tested, whatever fails on the way; the failures are listed at the end.
test: deps
	@failed=""; \
	for p in $(PRESETS) fuzz; do \
	  echo "== $$p"; \
	  if ! { cmake --preset $$p >/dev/null && cmake --build --preset $$p -j $(JOBS); }; then \
	    failed="$$failed $$p(build)"; continue; \
	  fi; \
	  ctest --preset $$p || failed="$$failed $$p"; \
	done; \
	for scr in build/win64/Orvane.scr build/win32/Orvane.scr; do \
	  [ -f $$scr ] && echo "$$scr: $$(stat -c %s $$scr) bytes"; \
	done; \
	echo "== run (headless, as make run without a display)"; \
	out=$$(mktemp -d); \
	env -u DISPLAY ORVANE_RUN_SECONDS=5 tools/run.sh build/win64/Orvane.scr --out "$$out" \
	  || failed="$$failed run"; \
	rm -rf "$$out"; \
	if [ -n "$$failed" ]; then echo "make test: failed:$$failed"; exit 1; fi; \
	echo "make test: all presets passed"

run: deps win64 native web
	@tools/run.sh build/win64/Orvane.scr

# The Debian package of orvane, the storm as an XScreenSaver hack: build/native/package/*.deb.
deb: native
	@cd build/native && cpack -G DEB >/dev/null
	@ls build/native/package/*.deb

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build out
