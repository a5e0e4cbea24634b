# Set-up and build for a fresh Debian machine: `make run`, `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# Debian packages the build, the tests, the window and the packages need.
PACKAGES := cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
	qt6-base-dev fp-compiler clang libclang-rt-14-dev \
	desktop-file-utils dpkg-dev file \
	libcli11-dev nlohmann-json3-dev libdtl-dev libtomlplusplus-dev
# What the Windows build and its tests under Wine need besides.
WINDOWS_PACKAGES := cmake ninja-build g++-mingw-w64-x86-64-posix googletest wine64 wine \
	xvfb x11-utils nsis
WINDOWS_BUILD := build-windows
WINE := $(firstword $(wildcard /usr/lib/wine/wine64) wine)
WINESERVER := $(firstword $(wildcard /usr/lib/wine/wineserver64 /usr/lib/wine/wineserver) wineserver)
WINE_ENV := WINEPREFIX=$(CURDIR)/$(WINDOWS_BUILD)/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=

.PHONY: all deps build run test test-slow test-sanitize bench fuzz clean format deps-windows build-windows \
	test-windows package package-windows test-packages icons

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
	@if [ ! -x $(BUILD)/zvconvert ]; then $(BUILD)/zvconvert-cli --help; \
	elif [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  echo "No display here, so the window cannot open; the command line converts the example:"; \
	  echo "  $(BUILD)/zvconvert-cli convert examples/Invoices $(BUILD)/InvoicesZV3"; \
	else $(BUILD)/zvconvert; fi

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) -LE slow

# The long tests: migrations killed at random, two at once, full disks.
test-slow: build
	cd $(BUILD) && ctest --output-on-failure -L slow

# The core, the command line and their tests with AddressSanitizer and
# UndefinedBehaviorSanitizer, no recovery; also checks the build without the window.
test-sanitize: deps
	CXX=clang++ cmake -S . -B $(BUILD)-asan -G Ninja -DZV_SANITIZE=ON -DZV_BUILD_UI=OFF \
	  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1"
	cmake --build $(BUILD)-asan -j $(JOBS)
	cd $(BUILD)-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS) -LE slow

# Windows: the command line and its tests, cross-built and run under Wine.
deps-windows:
	@$(MAKE) --no-print-directory deps PACKAGES="$(WINDOWS_PACKAGES)"

$(WINDOWS_BUILD)/build.ninja:
	cmake --preset windows-cross

build-windows: deps-windows $(WINDOWS_BUILD)/build.ninja
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)

# Then the native window under Wine on a display of its own, driven through
# its controls.
test-windows: build-windows
	@# The Wine prefix is made once here: tests started side by side would race to make it.
	$(WINE_ENV) $(WINE) wineboot -i >/dev/null 2>&1 || true
	$(WINE_ENV) $(WINESERVER) -w
	@# Wine now and then fails a run that passes on the next: a test fails when it
	@# fails twice.
	cd $(WINDOWS_BUILD) && ctest --output-on-failure -j $(JOBS) --repeat until-pass:2
	packaging/check-window.sh $(WINDOWS_BUILD)

# Packages: a .deb from build/; from build-windows/ a zip of both programs and
# the installer zvconvert-setup.exe.
package: build
	cd $(BUILD) && cpack -G DEB

package-windows: build-windows
	cd $(WINDOWS_BUILD) && cpack -G ZIP
	cmake --build $(WINDOWS_BUILD) --target zv_installer

# Installs each package into a scratch folder and converts the example with it.
test-packages: package package-windows
	packaging/check-deb.sh $(BUILD)/zvconvert_*.deb
	$(WINE_ENV) packaging/check-zip.sh $(WINDOWS_BUILD)/zvconvert-*-win64.zip
	packaging/check-installer.sh $(WINDOWS_BUILD)

bench: deps
	cmake -S . -B $(BUILD)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZV_BUILD_BENCH=ON \
	  -DZV_BUILD_UI=ON -DZV_BUILD_TESTS=OFF
	cmake --build $(BUILD)-bench -j $(JOBS)
	@for b in $(BUILD)-bench/bench/zv_bench*; do [ -x "$$b" ] && ZV_BENCH_FORMS="$(FORMS)" "$$b"; done; true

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

# The PNG icons are committed; after changing the SVG, redraw them (needs librsvg2-bin).
icons:
	for s in 16 32 48 64 128 256; do \
	  rsvg-convert -w $$s -h $$s packaging/icons/zvconvert.svg -o packaging/icons/$$s/zvconvert.png; \
	done
	python3 packaging/icons/make_ico.py

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-bench $(BUILD)-fuzz $(WINDOWS_BUILD)
