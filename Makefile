# The two commands of the README: `make run` (the demo) and `make test`
# (everything, and every test); beside them
# `make install` (DESTDIR and PREFIX as packagers pass them) and
# `make package`, the Debian package.
BUILD   ?= build
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all setup configure run test bench catalogue-digests install package clean format

all: configure
	cmake --build $(BUILD) -j $(JOBS)

setup:
	@bash scripts/setup.sh

configure: setup
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

# The demo's printer port: each catalogue is appended to LPT1.PRN and, through
# vexalo-render, becomes the next catalog-N.pdf beside it (the renderer's
# messages go to vexalo-render.log). A VEXALO_LPT1 set by the caller wins.
DEMO_PORT = |tee -p -a LPT1.PRN | $(abspath $(BUILD))/bin/vexalo-render -o catalog-%n.pdf 2>>vexalo-render.log

# Only what the demo runs is built: the program, the renderer of its port and
# the demo folder (with the tools that make its libraries); `make test`
# builds the rest.
run: configure
	cmake --build $(BUILD) --target demo -j $(JOBS)
	cd $(BUILD)/demo && VEXALO_LPT1="$${VEXALO_LPT1-$(DEMO_PORT)}" exec ../bin/vexalo

test: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Every part of the benchmark runs, each a target of bench/CMakeLists.txt (a new
# part adds its name here); it fails when any part does.
BENCH_PARTS = bench bench_renderer bench_start bench_exporter bench_collections bench_galleries
bench: all
	@failed=; for part in $(BENCH_PARTS); do \
	  cmake --build $(BUILD) --target $$part -j $(JOBS) || failed="$$failed $$part"; \
	done; \
	if [ -n "$$failed" ]; then echo "bench: failed:$$failed"; exit 1; fi

# Every fuzz target for FUZZ_SECONDS each, in a clang build of its own, with
# executions, their rate and the coverage printed per target.
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz: setup
	@test -f $(FUZZ_BUILD)/CMakeCache.txt || cmake -S . -B $(FUZZ_BUILD) -DVEXALO_FUZZ=ON \
	    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_BUILD) --target fuzz -j $(JOBS)
	FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/fuzz.sh $(FUZZ_BUILD)

# Writes tests/identity/catalogue_digests.txt anew from this tree and prints
# it: for a change of the printed bytes that is meant, committed with it.
catalogue-digests: all
	cmake --build $(BUILD) --target catalogue_digests

install: all
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) $(if $(PREFIX),--prefix "$(PREFIX)")

# The package gets a build tree of its own, configured for /usr, so that its
# programs and manual pages name the place the package installs into.
PACKAGE_BUILD ?= build-package
package: setup
	@test -f $(PACKAGE_BUILD)/CMakeCache.txt || \
	  cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr $(CMAKE_FLAGS)
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cmake --build $(PACKAGE_BUILD) --target package

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD)
