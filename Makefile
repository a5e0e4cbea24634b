# Set-up and build for a fresh Debian machine: `make run`, `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# Debian packages the build, the tests and the window need.
PACKAGES := cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
	qt6-base-dev fp-compiler clang libclang-rt-14-dev

.PHONY: all deps build run test test-sanitize bench fuzz clean format

all: build

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -x $(BUILD)/zvconvert ]; then $(BUILD)/zvconvert; else $(BUILD)/zvconvert-cli --help; fi

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The core, the command line and their tests with AddressSanitizer and
# UndefinedBehaviorSanitizer, no recovery; also checks the build without the window.
test-sanitize: deps
	CXX=clang++ cmake -S . -B $(BUILD)-asan -G Ninja -DZV_SANITIZE=ON -DZV_BUILD_UI=OFF \
	  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1"
	cmake --build $(BUILD)-asan -j $(JOBS)
	cd $(BUILD)-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B $(BUILD)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZV_BUILD_BENCH=ON \
	  -DZV_BUILD_UI=ON -DZV_BUILD_TESTS=OFF
	cmake --build $(BUILD)-bench -j $(JOBS)
	@for b in $(BUILD)-bench/bench/zv_bench*; do [ -x "$$b" ] && "$$b"; done; true

fuzz: deps
	CXX=clang++ cmake -S . -B $(BUILD)-fuzz -G Ninja -DZV_BUILD_FUZZ=ON -DZV_BUILD_UI=OFF \
	  -DZV_BUILD_TESTS=OFF
	cmake --build $(BUILD)-fuzz -j $(JOBS)
	@for f in $(BUILD)-fuzz/fuzz/fuzz_*; do \
	  [ -x "$$f" ] || continue; \
	  mkdir -p fuzz/artifacts; \
	  name=$$(basename $$f); mkdir -p $(BUILD)-fuzz/corpus/$$name; \
	  "$$f" -max_total_time=$${FUZZ_SECONDS:-600} -artifact_prefix=fuzz/artifacts/ \
	    $(BUILD)-fuzz/corpus/$$name fuzz/corpus/$$name; \
	done

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-bench $(BUILD)-fuzz
