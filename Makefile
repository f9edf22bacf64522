# SPDX-License-Identifier: GPL-3.0-or-later
# Thin wrapper around CMake. `make run` and `make test` install what is missing first.
BUILD      ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
FUZZ_BUILD ?= build-fuzz
DEB_BUILD  ?= build-deb
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc)
PREFIX     ?=
ARGS       ?=
CMAKE_FLAGS ?=
ifeq ($(CI),true)
  CMAKE_FLAGS += -DKIV_WERROR=ON
endif

.PHONY: all deps build asan run test bench fuzz soak format install uninstall deb deb-test clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKIV_SANITIZE=ON $(CMAKE_FLAGS)

$(BENCH_BUILD)/build.ninja:
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIV_BENCH=ON

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

asan: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# Until a folder is stored, KIV opens on the demo library the build made.
run: build
	$(BUILD)/kiv --default-root $(CURDIR)/$(BUILD)/demo-music $(ARGS)

# The whole suite on the normal build, then the unit tests again under the sanitizers.
test: build asan
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN_BUILD) -j $(JOBS) -L unit --output-on-failure

bench: deps $(BENCH_BUILD)/build.ninja
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	cmake --build $(BENCH_BUILD) --target run-benchmarks

# Pixel loops gain nothing from coverage and would spend most of each run
# on it; fuzz/coverage-ignore.txt names them.
$(FUZZ_BUILD)/build.ninja:
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DKIV_FUZZ=ON -DKIV_SANITIZE=ON \
	  "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link -fsanitize-coverage-ignorelist=$(CURDIR)/fuzz/coverage-ignore.txt"

# Every reader of outside bytes, each target name with its longest input and
# its seeds: the test files, the skin and fuzz/seeds/<target>/.
FUZZ_TARGETS = \
  media_info:65536:tests/data/media,fuzz/seeds/flac,fuzz/seeds/ogg,fuzz/seeds/mp4 \
  flac:65536:fuzz/seeds/flac \
  ogg:65536:fuzz/seeds/ogg \
  mp4:65536:fuzz/seeds/mp4 \
  image_load:65536:gfx,fuzz/seeds/image_load \
  folder_cache:4096:tests/data/media/cache \
  settings_file:16384:fuzz/seeds/settings \
  interface_words:1024:fuzz/seeds/interface_words \
  song_index:16384:fuzz/seeds/song_index \
  control_command:8192:fuzz/seeds/control_command \
  mpris_arguments:4096:fuzz/seeds/mpris_arguments \
  script:4096:fuzz/seeds/script
fuzz_name = $(word 1,$(subst :, ,$(1)))

# Fuzzes each target in turn for FUZZ_SECONDS; new inputs collect in
# fuzz-corpus/<target>/, and a crash leaves its input as
# fuzz-corpus/<target>-crash-* (or -timeout-*, for one that runs 30 s) and
# stops the run.
fuzz: deps $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(foreach t,$(FUZZ_TARGETS),$(call fuzz_name,$(t))_fuzz)
	@set -e; for spec in $(FUZZ_TARGETS); do \
	  name=$${spec%%:*}; rest=$${spec#*:}; length=$${rest%%:*}; seeds=$$(echo $${rest#*:} | tr , ' '); \
	  mkdir -p fuzz-corpus/$$name; \
	  echo "== $$name"; \
	  $(FUZZ_BUILD)/fuzz/$${name}_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=30 -max_len=$$length -print_final_stats=1 \
	    -artifact_prefix=fuzz-corpus/$$name- fuzz-corpus/$$name $$seeds; \
	done

# Long sessions of random use: in virtual time on the simulated player, then
# in real time in the window with real GStreamer and the phone's services as
# D-Bus stand-ins; each for the resident-memory curve on the normal build,
# then for leaks and errors under ASan and LeakSanitizer. About 45 minutes
# with these durations; outside `make test`.
SOAK_HOURS ?= 24
SOAK_ASAN_HOURS ?= 2
SOAK_WINDOW_MINUTES ?= 30
SOAK_WINDOW_ASAN_MINUTES ?= 5
soak: build asan
	scripts/soak $(BUILD)/kiv $(CURDIR)/$(BUILD)/demo-music $(SOAK_HOURS)
	SOAK_LEAKS_ONLY=1 ASAN_OPTIONS=detect_leaks=1 scripts/soak $(ASAN_BUILD)/kiv \
	  $(CURDIR)/$(BUILD)/demo-music $(SOAK_ASAN_HOURS)
	scripts/soak-window $(BUILD) $$(( $(SOAK_WINDOW_MINUTES) * 60 ))
	SOAK_LEAKS_ONLY=1 scripts/soak-window $(ASAN_BUILD) $$(( $(SOAK_WINDOW_ASAN_MINUTES) * 60 ))

# Formats the C and C++ sources by .clang-format with the clang-format that
# Debian 12 ships; the test suite's format check holds the tree to it.
format:
	@command -v clang-format-14 >/dev/null || scripts/install-deps
	git ls-files -z '*.cpp' '*.h' '*.c' | xargs -0 clang-format-14 -i

# DESTDIR is honoured; PREFIX (default: the configured /usr/local) moves the
# whole install, which finds its skin relative to its own bin/.
install: build
	cmake --install $(BUILD) $(if $(PREFIX),--prefix $(PREFIX))

# Removes what the last `make install` put in place (give it the same DESTDIR).
uninstall:
	cmake --build $(BUILD) --target uninstall

# The Debian package kiv, built by dpkg-buildpackage from the committed tree
# (what a clean clone holds) in $(DEB_BUILD)/, where the .deb lands; lintian
# must find no error and no warning. About two minutes on two cores:
# outside `make test`.
deb: deps
	rm -rf $(DEB_BUILD) && mkdir -p $(DEB_BUILD)/kiv
	git archive HEAD | tar -x -C $(DEB_BUILD)/kiv
	cd $(DEB_BUILD)/kiv && DEB_BUILD_OPTIONS="nocheck parallel=$(JOBS)" dpkg-buildpackage -us -uc -b
	lintian --fail-on error,warning --info $(DEB_BUILD)/kiv_*.changes

# The built package, unpacked into a scratch root, started headless from there.
deb-test: deb
	tests/package/installed_deb.sh $(DEB_BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD) $(DEB_BUILD)
