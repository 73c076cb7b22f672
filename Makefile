# The two set-up commands of the README.
#   make run   installs what is missing, builds, and starts the program
#   make test  installs what is missing, builds, and runs every test
# and the one for users:
#   make package  builds the Debian package kovo-accounts_<version>_amd64.deb
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test package bench clean

deps:
	bash scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/src/kovo-accounts

test: build
	bash scripts/with-postgres.sh ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# Only the program is built; cpack installs it and its files into the package.
package: configure
	cmake --build $(BUILD_DIR) --target kovo-accounts -j $(JOBS)
	cd $(BUILD_DIR) && cpack -G DEB

bench: build
	./$(BUILD_DIR)/bench/kovo-bench

clean:
	rm -rf $(BUILD_DIR)
