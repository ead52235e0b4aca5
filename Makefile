# Jacketeer: build, install per user, run; build and run the tests.
# Both main targets install the Debian packages they need first.

JOBS ?= $(shell nproc)
BUILD ?= build
PREFIX_DATA := $(if $(XDG_DATA_HOME),$(XDG_DATA_HOME),$(HOME)/.local/share)
PROGRAM_DIR := $(PREFIX_DATA)/Tessaly/Jacketeer
SHARED_DIR := $(PREFIX_DATA)/Tessaly/Common Files/Jacketeer Shared

.PHONY: run test test-asan test-fuzz lint deps configure build programs install bench clean

deps:
	@bash scripts/deps.sh

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release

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

# ctest runs one process per test case; the shuffled runs then run each test
# program whole, in random order, to catch state one test leaves for the next
# (SEED=n repeats an order).
test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300
	JOBS=$(JOBS) bash scripts/run-shuffled.sh $(BUILD) $(SEED)

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer, one
# process per test case (the shuffled whole-program runs are `make test`'s;
# scripts/run-shuffled.sh build-asan runs them here too).
test-asan: deps
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1" -DJK_SANITIZE=ON -DJK_BENCH=OFF
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS) --timeout 600

# Short libFuzzer runs of the parsers (clang).
FUZZ_SECONDS ?= 30
test-fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DJK_FUZZ=ON -DJK_TESTS=OFF -DJK_BENCH=OFF
	cmake --build build-fuzz -j $(JOBS) --target fuzzers
	bash scripts/run-fuzzers.sh build-fuzz $(FUZZ_SECONDS)

# The link-graph check, then clang-tidy over every .cpp file of ours (tests
# and benchmarks too). The link-graph check reads the libraries of $(BUILD),
# which `make test` has already built. clang cannot read GCC's precompiled
# headers, so the lint folder goes without them and only runs moc.
lint: deps
	cmake -S . -B build-lint -G Ninja -DCMAKE_BUILD_TYPE=Debug -DJK_PCH=OFF -DJK_TESTS=ON -DJK_BENCH=ON \
		-DCMAKE_PROJECT_INCLUDE=$(CURDIR)/cmake/lint.cmake
	cmake --build build-lint -j $(JOBS) --target autogen
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release
	JOBS=$(JOBS) bash scripts/check-link-graph.sh $(BUILD)
	JOBS=$(JOBS) bash scripts/tidy.sh build-lint

bench: build
	bash scripts/run-benchmarks.sh $(BUILD)

clean:
	rm -rf $(BUILD) build-asan build-fuzz build-lint
