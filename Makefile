# Thin wrapper over CMake. `make demo` converts the sample design, `make test` runs every test.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all build demo test bench fuzz clean prerequisites

all: build

prerequisites:
	@sh tools/check_prerequisites.sh

build: prerequisites
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

demo: build
	@sh tools/demo.sh $(BUILD)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: prerequisites
	@sh bench/run.sh

clean:
	rm -rf $(BUILD)
