# Corvane: `make test` and `make demo` work on a fresh Debian 12 machine.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: all deps configure build test test-sanitize demo bench-configure bench bench-job install deb test-packaging clean

all: build

deps:
	bash scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCORVANE_SANITIZE=ON $(CMAKE_ARGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS) --timeout 1200

# Renders the bundled demo album (made from generated pictures and music) to out/demo.mp4.
demo: configure
	cmake --build $(BUILD) -j $(JOBS) --target corvane-render
	sh demo/make_demo.sh $(BUILD)/src/cli/corvane-render out

bench-configure: deps
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DCORVANE_BENCH=ON -DCORVANE_TESTS=OFF $(CMAKE_ARGS)

bench: bench-configure
	cmake --build $(BUILD)-bench -j $(JOBS)

# The whole video job against ffmpeg alone and an ffmpeg xfade slideshow, with peak memory
# (bench/README.md). JOB_BENCH_ARGS passes options, e.g. JOB_BENCH_ARGS=--quick.
JOB_BENCH_ARGS ?=
bench-job: bench-configure
	cmake --build $(BUILD)-bench -j $(JOBS) --target corvane-render
	bash bench/job_bench.sh --render $(BUILD)-bench/src/cli/corvane-render $(JOB_BENCH_ARGS)

# Installs the programs, desktop entry, icons, metadata and manual pages:
#   make install PREFIX=/usr/local DESTDIR=/tmp/root
PREFIX ?= /usr/local
install: build
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package corvane_<version>_amd64.deb, in $(DEB_BUILD).
DEB_BUILD ?= build-deb
deb: deps
	cmake -S . -B $(DEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DCORVANE_TESTS=OFF -DCORVANE_DEBIAN_LAYOUT=ON $(CMAKE_ARGS)
	cmake --build $(DEB_BUILD) -j $(JOBS)
	cd $(DEB_BUILD) && cpack -G DEB

# Builds the package, checks it with lintian, installs it into a scratch root
# and renders the demo album with the installed renderer.
test-packaging: deb
	bash tests/packaging/deb_install_test.sh $(DEB_BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BUILD)-bench $(DEB_BUILD)
