# The two set-up commands of the README.
#   make run   installs what is missing, builds, and starts the program
#   make test  installs what is missing, builds, and runs every test: the
#              normal build and the sanitizer build (build-asan), with a
#              throwaway PostgreSQL server and a virtual X display
# and the one for users:
#   make package  builds the Debian package kovo-accounts_<version>_amd64.deb
BUILD_DIR ?= build
ASAN_BUILD_DIR ?= build-asan
JOBS ?= $(shell nproc)
# Qt and the fonts library keep some memory until exit on purpose; leak
# reports would drown what matters (use after free, overflows, UB).
ASAN_ENV = ASAN_OPTIONS=detect_leaks=0:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: deps configure build configure-asan build-asan run test package bench clean manual-shots

deps:
	bash scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

configure-asan: deps
	cmake -S . -B $(ASAN_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOVO_SANITIZE=ON

build-asan: configure-asan
	cmake --build $(ASAN_BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/src/kovo-accounts

# Both test runs always run, each with a PostgreSQL server of its own (the
# server tests expect an empty database); the target fails when either failed.
test: build build-asan
	bash scripts/with-xvfb.sh bash -c '\
	  status=0; \
	  bash scripts/with-postgres.sh ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) || status=1; \
	  $(ASAN_ENV) bash scripts/with-postgres.sh ctest --test-dir $(ASAN_BUILD_DIR) --output-on-failure -j $(JOBS) || status=1; \
	  exit $$status'

# Only the program is built; cpack installs it and its files into the package.
package: configure
	cmake --build $(BUILD_DIR) --target kovo-accounts -j $(JOBS)
	cd $(BUILD_DIR) && cpack -G DEB

bench: build
	./$(BUILD_DIR)/bench/kovo-bench
	./$(BUILD_DIR)/bench/kovo-bench-ui

# The pictures of the user manual, taken from the program on a virtual display.
manual-shots: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target kovo-accounts kovo-generate-data
	bash tools/manual-shots.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(ASAN_BUILD_DIR)
