# Thin front end over CMake. `make` builds everything; `make test` runs every test through CTest.
JOBS   ?= $(shell nproc)
CMAKE  := cmake
WIN32  := build/win32
NATIVE := build/native
ASAN   := build/asan

.PHONY: all deps win32 native asan test run bench fuzz dist clean

all: win32 native asan

deps:
	@scripts/install-deps.sh

win32: deps
	@$(CMAKE) -S . -B $(WIN32) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
	@$(CMAKE) --build $(WIN32) -j $(JOBS)

native: deps
	@$(CMAKE) -S . -B $(NATIVE) -DCMAKE_BUILD_TYPE=Release -DSELFPATCH_WIN32_DIR=$(abspath $(WIN32)) >/dev/null
	@$(CMAKE) --build $(NATIVE) -j $(JOBS)

asan: deps
	@$(CMAKE) -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSELFPATCH_SANITIZE=ON >/dev/null
	@$(CMAKE) --build $(ASAN) -j $(JOBS)

# Unit tests under the sanitizers first, then the tools and the real program under Wine.
test: all
	ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS)
	ctest --test-dir $(NATIVE) --output-on-failure

run: win32 native
	@scripts/run-demo.sh $(WIN32) $(NATIVE)

bench: win32 native
	@scripts/run-benchmarks.sh $(NATIVE) $(WIN32)

fuzz: deps
	@scripts/run-fuzz.sh build/fuzz

# The release archive build/dist/selfpatch-VERSION-win32.zip, the same bytes from every build.
dist: deps
	@JOBS=$(JOBS) scripts/build-dist.sh

clean:
	rm -rf build
