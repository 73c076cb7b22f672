# The two set-up commands of the README.
#   make run   installs what is missing, builds, and starts the program
#   make test  installs what is missing, builds, and runs every test
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench clean manual-shots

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

bench: build
	./$(BUILD_DIR)/bench/kovo-bench

# The pictures of the user manual, taken from the program on a virtual display.
manual-shots: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target kovo-accounts kovo-generate-data
	bash tools/manual-shots.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
