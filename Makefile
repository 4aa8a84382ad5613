# The two everyday commands: `make play` and `make test`.
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: deps play build test test-release test-asan fuzz assets bench validate clean

deps:
	@bash scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DQUARROW_TESTS=ON $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

# The game alone: tests and benchmarks wait for `make build` or `make test`.
play: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target quarrow
	./$(BUILD)/quarrow

test: test-release test-asan

test-release: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQUARROW_SANITIZE=ON -DQUARROW_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) --timeout 600

# Each fuzz target runs FUZZ_SECONDS under libFuzzer (clang, ASan, UBSan), all at once; the
# committed corpus seeds it and anything found lands in $(FUZZ_BUILD)/found/.
fuzz:
	@bash scripts/install-deps --fuzz
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DQUARROW_FUZZ=ON -DQUARROW_TESTS=OFF -DQUARROW_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	bash scripts/run-fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS)

assets:
	@bash scripts/install-deps --tools
	/usr/bin/python3 tools/make_assets.py

# The shipped data against every content check (ctest runs this too); a scratch user folder, so
# no device map copy of this machine takes part.
validate: build
	@user=$$(mktemp -d) && ./$(BUILD)/quarrow --headless --validate --quit-after=0 --user-dir=$$user 2>$$user/err; \
	  cat $$user/err >&2; ! grep -q "DATA ERRORS:" $$user/err; ok=$$?; rm -rf $$user; exit $$ok

bench: build
	@for b in $(BUILD)/bench/*_bench; do [ -x "$$b" ] && "$$b" || true; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
