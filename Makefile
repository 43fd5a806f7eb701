# The two quick-start commands, plus benchmarks and fuzzers. Each target
# installs what it needs first (scripts/setup.sh) and then configures and
# builds with CMake and Ninja.
BUILD      := build
TEST_BUILD := build/sanitize
BENCH_BUILD := build/bench
FUZZ_BUILD := build/fuzz
JOBS       ?= $(shell nproc)
FUZZ_SECONDS ?= 60
WELCOME    := examples/welcome.equ

.PHONY: run test golden bench fuzz lint clean

run:
	scripts/setup.sh run
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVLIN_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)
	$(BUILD)/bin/tavlin $(WELCOME)

test:
	scripts/setup.sh test
	cmake -S . -B $(TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVLIN_SANITIZE=ON
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

golden:
	JOBS=$(JOBS) scripts/regenerate-golden $(TEST_BUILD)

bench:
	scripts/setup.sh bench
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVLIN_TESTS=OFF -DTAVLIN_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	for b in $(BENCH_BUILD)/bin/bench_*; do $$b --benchmark_repetitions=5 --benchmark_report_aggregates_only=true || exit 1; done

fuzz:
	scripts/setup.sh fuzz
	CXX=clang++-14 cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVLIN_TESTS=OFF -DTAVLIN_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	for f in $(FUZZ_BUILD)/bin/fuzz_*; do mkdir -p $(FUZZ_BUILD)/corpus/$$(basename $$f); \
	  $$f -max_total_time=$(FUZZ_SECONDS) $(FUZZ_BUILD)/corpus/$$(basename $$f) fuzz/seeds || exit 1; done

# clang-tidy with the checks of .clang-tidy over every source file, using the
# test build's compile commands; any finding fails.
lint:
	scripts/setup.sh lint
	cmake -S . -B $(TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVLIN_SANITIZE=ON
	cmake --build $(TEST_BUILD) -j $(JOBS)
	run-clang-tidy-14 -p $(TEST_BUILD) -j $(JOBS) -quiet -extra-arg=-Wno-unknown-warning-option '$(CURDIR)/src/'

clean:
	rm -rf $(BUILD)
