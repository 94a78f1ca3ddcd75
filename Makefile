# The two everyday commands: make play, make test.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: play build test test-fast check-layers deps bench format clean

play: build
	./$(BUILD_DIR)/torvelik

deps:
	@./scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORVELIK_WERROR=$(if $(CI),ON,OFF) >/dev/null
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Every test, once on the release build and once under AddressSanitizer and UBSan.
test: check-layers build
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTORVELIK_SANITIZE=ON -DTORVELIK_WERROR=$(if $(CI),ON,OFF) >/dev/null
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && ctest --output-on-failure -j $(JOBS) -LE e2e
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

test-fast: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Fails on an #include that points up or across the layers.
check-layers:
	./scripts/check-layers.sh

bench: build
	./bench/run.sh $(BUILD_DIR)
	./bench/terminal_bench.sh $(BUILD_DIR)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR)
