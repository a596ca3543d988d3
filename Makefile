# Two commands for a fresh Debian machine: `make test` and `make run`. Both install what is
# missing first.
JOBS ?= $(shell nproc)
# The build's progress without make's "Entering directory" lines of every nested make.
MAKEFLAGS += --no-print-directory
# win32 before win64: the installer, tested with win64, holds both builds.
PRESETS := native win32 win64 web

.PHONY: all deps build test run deb rpm dist installer sanitize fuzz format clean clean-cache help $(PRESETS)

# $(call interruptible,COMMAND): COMMAND, which says "interrupted" itself on Ctrl-C and exits
# with 130, without make's own line for it: make, which the terminal interrupts too, then ends
# with 130 itself (and a lone SIGINT to the command is passed on to make). The recipe's shell
# outlives Ctrl-C (its trap; the command's own handling is reset at its start).
interruptible = trap : INT; $(1) || { code=$$?; [ $$code != 130 ] || { kill -INT $$PPID; exit 0; }; exit $$code; }

all: build

deps:
	@tools/install-deps.sh

$(PRESETS): deps
	@echo "== building $@ in build/$@"
	@cmake --preset $@ >/dev/null
	@cmake --build --preset $@ -j $(JOBS)

build: $(PRESETS)

# The native unit tests and orvane's, built and run under AddressSanitizer and
# UndefinedBehaviorSanitizer (build/sanitize).
sanitize: deps
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize -j $(JOBS)
	@ctest --preset sanitize

fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@ctest --preset fuzz

# Every preset is built and tested, whatever fails on the way, and every command the README
# gives runs in a quick form (make run headless, the benchmarks with few runs, ...): side by side
# wherever one does not wait for another (tools/make-test.py), a line for each step as it ends,
# the failures' logs and a summary at the end.
test: deps
	@$(call interruptible,PYTHONPATH=tests$${PYTHONPATH:+:$$PYTHONPATH} python3 tools/make-test.py --jobs $(JOBS))

# The display is checked before anything is built: one that cannot be opened is said at once.
# Then what is missing is installed and win64, native and web built, in a few lines.
run:
	@$(call interruptible,JOBS=$(JOBS) tools/run.sh --build)

# The Debian package of orvane, the storm as an XScreenSaver hack: build/native/package/*.deb.
deb: native
	@cd build/native && cpack -G DEB >/dev/null
	@ls build/native/package/*.deb

# The same package for RPM systems (Fedora, openSUSE): build/native/package/*.rpm. rpmbuild
# cannot work in a folder whose path has a space: in such a checkout the package is made in a
# temporary folder and copied.
rpm: native
	@cd build/native && dir=package && case "$$PWD" in *" "*) dir=$$(mktemp -d /tmp/orvane-rpm.XXXXXX);; esac && \
	  out=$$(cpack -G RPM -B "$$dir" 2>&1) || { echo "$$out"; [ "$$dir" = package ] || rm -rf "$$dir"; exit 1; }; \
	  [ "$$dir" = package ] || { mkdir -p package && cp "$$dir"/*.rpm package/; code=$$?; rm -rf "$$dir"; exit $$code; }
	@ls build/native/package/*.rpm

# The source release, for the distributions to build from (debian/, and the RPM recipe at its
# top as orvane.spec, where rpmbuild -ta looks): build/orvane-VERSION.tar.gz, the sources of the
# commit checked out (git archive of HEAD, its version from that commit's CMakeLists.txt), the
# same bytes from the same commit every time. Written under a name of its own first, so that
# two at once each leave the whole file.
dist:
	@version=$$(git show HEAD:CMakeLists.txt | sed -n 's/^project(Orvane VERSION \([^ ]*\) .*/\1/p') && \
	  test -n "$$version" && mkdir -p build && part=build/.orvane-$$version.$$$$ && \
	  mkdir $$part && git show HEAD:rpm/orvane.recipe > $$part/orvane.spec && \
	  git archive --format=tar --prefix=orvane-$$version/ --add-file=$$part/orvane.spec \
	    -o $$part.tar HEAD && rm -rf $$part && \
	  gzip -9n < $$part.tar > $$part.tar.gz && rm -f $$part.tar && \
	  mv -f $$part.tar.gz build/orvane-$$version.tar.gz && ls build/orvane-$$version.tar.gz

# The Windows installer for both kinds of Windows, with both presets' Orvane.scr, built once
# both are: build/win64/OrvaneSetup.exe.
installer: win32 win64
	@cmake --build --preset win64 -j $(JOBS) --target installer
	@ls build/win64/OrvaneSetup.exe

# Every file of the version in dist/ (RELEASE_DIR), with its notes and SHA256SUMS
# (tools/release.py): refused when a changelog lacks the version; the Windows files signed
# when SIGN_PKCS12 and SIGN_PASSWORD_FILE (and SIGN_TIMESTAMP_URL) are given.
.PHONY: release
release:
	@JOBS=$(JOBS) python3 tools/release.py --dist $(or $(RELEASE_DIR),dist)

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build out

# What make run keeps in the user's cache: the Wine prefixes' templates.
clean-cache:
	rm -rf "$${XDG_CACHE_HOME:-$$HOME/.cache}/orvane"

help:
	@echo "make all        what make alone does: make build"
	@echo "make deps       installs the Debian packages that building and testing need"
	@echo "make native     builds orvane and the tests for the Linux host (build/native)"
	@echo "make win64      builds Orvane.scr for 64-bit Windows (build/win64)"
	@echo "make win32      builds Orvane.scr for 32-bit Windows (build/win32)"
	@echo "make web        builds the web page (build/web)"
	@echo "make build      builds every preset: native, win32, win64, web"
	@echo "make sanitize   builds and runs the native unit tests and orvane's under ASan and UBSan"
	@echo "make fuzz       builds and runs the bounded fuzzing of the command-line readers"
	@echo "make test       builds and tests every preset, then runs every README command (~3 min on 15 cores)"
	@echo "make run        shows the saver, orvane and the web page (pictures in out/ without a display)"
	@echo "make deb        builds orvane's Debian package (build/native/package/)"
	@echo "make rpm        builds orvane's RPM package for Fedora and openSUSE (build/native/package/)"
	@echo "make dist       writes the source release build/orvane-VERSION.tar.gz (git archive of HEAD)"
	@echo "make installer  builds win32, win64 and the Windows installer build/win64/OrvaneSetup.exe"
	@echo "make release    builds every file of the version into dist/, with notes and SHA256SUMS"
	@echo "make format     formats the C++ sources with clang-format"
	@echo "make clean      removes build/ and out/"
	@echo "make clean-cache removes what make run keeps in ~/.cache/orvane (its Wine prefixes)"
	@echo "make help       lists these targets"
