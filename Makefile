# Jacketeer: build, install per user, run; build and run the tests.
# Both main targets install the Debian packages they need first.

JOBS ?= $(shell nproc)
# Test processes at once: twice the CPUs, as the end-to-end tests spend much
# of their time waiting on the programs they drive, their windows and
# their servers.
TEST_JOBS ?= $(shell echo $$(( $$(nproc) * 2 )))
BUILD ?= build
PREFIX_DATA := $(if $(XDG_DATA_HOME),$(XDG_DATA_HOME),$(HOME)/.local/share)
PROGRAM_DIR := $(PREFIX_DATA)/Tessaly/Jacketeer
SHARED_DIR := $(PREFIX_DATA)/Tessaly/Common Files/Jacketeer Shared

.PHONY: run test walk test-asan test-asan-units test-asan-share test-fuzz lint deps configure clang-configure build programs install bench clean

deps:
	@bash scripts/deps.sh

# A unity build (each target's files compiled in batches) where CI builds;
# file by file otherwise, so that a change rebuilds one file. UNITY=ON or
# OFF chooses.
UNITY ?= $(if $(filter true,$(CI)),ON,OFF)

# clang: it compiles this code in about half the time GCC takes, most of the
# difference in reading the precompiled Qt headers, which clang loads lazily.
configure: deps
	CC=clang CXX=clang++ cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DJK_UNITY=$(UNITY)

# Everything: the programs, the tests and the benchmarks.
build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Only what the install puts in place, so a first run builds no tests.
programs: configure
	cmake --build $(BUILD) -j $(JOBS) --target programs

# Installs into the data folder of whoever runs it ($XDG_DATA_HOME, else
# ~/.local/share), read afresh on every install.
install: programs
	cmake --install $(BUILD)

# Starts the program with the local stand-in of the maker's server.
run: install
	cmake --build $(BUILD) -j $(JOBS) --target jrelease
	JACKETEER_JRELEASE="$(abspath $(BUILD))/src/freshen/jrelease" bash scripts/run-with-stand-in.sh "$(PROGRAM_DIR)"

# Every test program runs whole (a few in shards), its tests in random
# order; the seed is printed, SEED=n repeats an order.
test: build
	JOBS=$(TEST_JOBS) bash scripts/run-tests.sh $(BUILD) $(SEED)

# Random walks of a user's actions through the real programs, each from a
# new user's empty home (tests/walk/walk_main.cpp): WALK_SEEDS walks of
# WALK_STEPS steps, all within WALK_MINUTES; each walk prints its seed and
# steps, WALK_SEED=n (or n,m,...) repeats those walks. A failing walk's
# steps are written to $(BUILD)/walk/walk-failure-SEED.txt; SHRINK=1
# replays parts of them to a short sequence that still fails.
# WALK_GATE names the invariants (comma-separated, or all) whose break fails
# the walk; a break of any other is printed as "walk finding: ..." and
# written to the failure file without failing. By hand every invariant is
# gated. CI gates fewer (.ci/run): it must never fail on timing alone, so it
# gates only the invariants that held in ten walks in a row on a loaded
# machine; the others broke on program faults found by new seeds since
# (each mended, with its own test) or may read a slow machine as a fault (a
# download that ends after its minute), and are told as findings in CI
# until they have held as long. New seeds are walked by hand with every
# invariant gated.
WALK_SEEDS ?= 3
WALK_STEPS ?= 200
WALK_MINUTES ?= 4
WALK_SEED ?=
WALK_GATE ?= all
walk: configure
	cmake --build $(BUILD) -j $(JOBS) --target jk_walk
	$(BUILD)/tests/walk/jk_walk --seeds $(WALK_SEEDS) --steps $(WALK_STEPS) --minutes $(WALK_MINUTES) \
		--gate $(WALK_GATE) $(if $(WALK_SEED),--seed $(WALK_SEED)) $(if $(filter 1,$(SHRINK)),--shrink)

# One clang build serves the sanitizer tests, the fuzz programs and
# clang-tidy: the tests under AddressSanitizer and UndefinedBehaviorSanitizer,
# the libraries the fuzz programs read with also carrying libFuzzer's
# coverage, and its compile commands and moc output what clang-tidy reads.
CLANG_BUILD ?= build-clang
clang-configure: deps
	CC=clang CXX=clang++ cmake -S . -B $(CLANG_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
		-DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DJK_SANITIZE=ON -DJK_FUZZ=ON -DJK_BENCH=ON \
		-DCMAKE_PROJECT_INCLUDE=$(CURDIR)/cmake/lint.cmake -DJK_UNITY=$(UNITY)

test-asan: clang-configure
	cmake --build $(CLANG_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
		JOBS=$(TEST_JOBS) bash scripts/run-tests.sh $(CLANG_BUILD) $(SEED)

# The test programs that drive no real program (the libraries' own tests),
# under the same sanitizers; CI runs them as part of test-asan-share below,
# as CI's two-core time does not hold `test-asan` (every test, the
# end-to-end ones driving sanitized programs).
ASAN_UNIT_TARGETS := test_platform test_print_queue test_app jreg test_net test_covers test_editor walk_tests
ASAN_UNIT_TESTS := ^(test_platform|test_print_queue|test_app|jreg_round_trip|test_net|test_covers|test_editor|walk_tests)$$
test-asan-units: clang-configure
	cmake --build $(CLANG_BUILD) -j $(JOBS) --target $(ASAN_UNIT_TARGETS)
	ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
		JOBS=$(TEST_JOBS) bash scripts/run-tests.sh $(CLANG_BUILD) "$(SEED)" -R '$(ASAN_UNIT_TESTS)'

# CI's sanitizer run (scripts/run-sanitized.sh): the test programs above,
# then one slice of every end-to-end test program of $(BUILD) and a short
# walk by $(BUILD)'s walker, both driving the clang build's programs
# (GoogleTest's sharding cuts each program into SHARES slices). The commit
# chooses the slice, which is printed; SHARE=n runs slice n again.
# ASAN_WALK_MINUTES=0 walks nothing.
SHARES ?= 16
SHARE ?=
ASAN_WALK_SEED ?= 596150
ASAN_WALK_STEPS ?= 60
ASAN_WALK_MINUTES ?= 1.5
test-asan-share: configure clang-configure
	UNIT_TESTS='$(ASAN_UNIT_TESTS)' UNIT_TARGETS='$(ASAN_UNIT_TARGETS)' SHARES=$(SHARES) SHARE=$(SHARE) \
		SEED=$(SEED) JOBS=$(JOBS) TEST_JOBS=$(TEST_JOBS) WALK_SEED=$(ASAN_WALK_SEED) \
		WALK_STEPS=$(ASAN_WALK_STEPS) WALK_MINUTES=$(ASAN_WALK_MINUTES) WALK_GATE=$(WALK_GATE) \
		bash scripts/run-sanitized.sh $(CLANG_BUILD) $(BUILD)

# Short libFuzzer runs of the parsers. This and lint configure the clang
# build only when it has not been yet, so both can run beside each other
# once test-asan has built it.
FUZZ_SECONDS ?= 30
test-fuzz: deps
	[ -f $(CLANG_BUILD)/build.ninja ] || $(MAKE) clang-configure
	cmake --build $(CLANG_BUILD) -j $(JOBS) --target fuzzers
	bash scripts/run-fuzzers.sh $(CLANG_BUILD) $(FUZZ_SECONDS)

# The layout check (any file .clang-format would change fails it), the
# link-graph check, then clang-tidy over every .cpp file of ours (tests and
# benchmarks too) with the clang build's compile commands, which only needs
# its moc output. The link-graph check reads the libraries of $(BUILD), which
# `make test` has already built.
lint: deps
	bash scripts/format.sh --check
	[ -f $(CLANG_BUILD)/build.ninja ] || $(MAKE) clang-configure
	cmake --build $(CLANG_BUILD) -j $(JOBS) --target autogen
	CC=clang CXX=clang++ cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DJK_UNITY=$(UNITY)
	JOBS=$(JOBS) bash scripts/check-link-graph.sh $(BUILD)
	JOBS=$(JOBS) bash scripts/tidy.sh $(CLANG_BUILD)

bench: build
	bash scripts/run-benchmarks.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(CLANG_BUILD)
