# The everyday commands: make play, make test; make install, make uninstall.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
WERROR = -DTORVELIK_WERROR=$(if $(CI),ON,OFF)

.PHONY: play build test test-fast check-layers deps test-deps install uninstall bench format clean

play: build
	./$(BUILD_DIR)/torvelik

# The packages of the game alone; the tests' packages come with make test.
deps:
	@./scripts/install-deps.sh play

test-deps:
	@./scripts/install-deps.sh play test

# The game alone: no test frameworks needed, no test targets built.
build: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF $(WERROR) >/dev/null
	cmake --build $(BUILD_DIR) -j $(JOBS) --target torvelik

# Every test, once on the release build and once under AddressSanitizer and UBSan; the last
# line of the output is the summary.
test: test-deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON $(WERROR) >/dev/null
	cmake --build $(BUILD_DIR) -j $(JOBS)
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTORVELIK_SANITIZE=ON -DBUILD_TESTING=ON $(WERROR) >/dev/null
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	@./scripts/run-tests.sh $(BUILD_DIR) $(SANITIZE_DIR)

test-fast: test-deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON $(WERROR) >/dev/null
	cmake --build $(BUILD_DIR) -j $(JOBS)
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Fails on an #include that points up or across the layers.
check-layers:
	./scripts/check-layers.sh

# $(PREFIX)/games/torvelik, its man page and its message catalogues; DESTDIR stages them.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

uninstall: build
	DESTDIR="$(DESTDIR)" ./scripts/uninstall.sh $(BUILD_DIR) "$(PREFIX)"

bench: test-deps build
	cmake --build $(BUILD_DIR) -j $(JOBS) --target torvelik_bench torvelik_blink_screen
	./bench/run.sh $(BUILD_DIR)
	./bench/terminal_bench.sh $(BUILD_DIR)
	./$(BUILD_DIR)/bench/torvelik_sound_bench
	./bench/sound_menu_bench.sh $(BUILD_DIR)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR)
