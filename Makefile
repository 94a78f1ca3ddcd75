# The everyday commands: make play, make test; make install, make uninstall.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
WEB_DIR ?= build-web
WEB_PORT ?= 8000
# Debian's emscripten finds its node modules (acorn and others) only through NODE_PATH.
export NODE_PATH ?= /usr/share/nodejs
WEB_TEST_MODULES = tests/web/node_modules/.package-lock.json
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
WERROR = -DTORVELIK_WERROR=$(if $(CI),ON,OFF)
WEB_SITE = -DTORVELIK_WEB_SITE=$(abspath $(WEB_DIR))/site

.PHONY: play build test test-fast build-tests check-layers deps test-deps web-deps web serve-web install uninstall bench bench-web format clean

play: build
	./$(BUILD_DIR)/torvelik

# The packages of the game alone; the tests' packages come with make test.
deps:
	@./scripts/install-deps.sh play

test-deps:
	@./scripts/install-deps.sh play test web

web-deps:
	@./scripts/install-deps.sh web

# The game as a web site in $(WEB_DIR)/site, for any static web host.
web: web-deps
	emcmake cmake -S . -B $(WEB_DIR) -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel $(WERROR) >/dev/null
	cmake --build $(WEB_DIR) -j $(JOBS)

serve-web: web
	@echo "TORVELIK speelt op http://127.0.0.1:$(WEB_PORT)/  (Ctrl-C stopt de server)"
	python3 -m http.server --bind 127.0.0.1 --directory $(WEB_DIR)/site $(WEB_PORT)

# The browser tests' client libraries, exactly as package-lock.json pins them.
$(WEB_TEST_MODULES): tests/web/package.json tests/web/package-lock.json | web-deps
	cd tests/web && npm ci --no-audit --no-fund

# The game alone: no test frameworks needed, no test targets built.
build: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF $(WERROR) >/dev/null
	cmake --build $(BUILD_DIR) -j $(JOBS) --target torvelik

# Every test, once on the release build and once under AddressSanitizer and UBSan, and the web
# site in Chromium, Firefox and WebKit; the last line of the output is the summary.
test: build-tests
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTORVELIK_SANITIZE=ON -DBUILD_TESTING=ON $(WERROR) >/dev/null
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	@JOBS=$(JOBS) ./scripts/run-tests.sh $(BUILD_DIR) $(SANITIZE_DIR)

test-fast: build-tests
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The release build with every test, and the web site the browser tests load.
build-tests: test-deps web $(WEB_TEST_MODULES)
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON $(WERROR) $(WEB_SITE) >/dev/null
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Fails on an #include that points up or across the layers.
check-layers:
	./scripts/check-layers.sh

# $(PREFIX)/games/torvelik, its man page and its message catalogues; DESTDIR stages them.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

uninstall: build
	DESTDIR="$(DESTDIR)" ./scripts/uninstall.sh $(BUILD_DIR) "$(PREFIX)"

bench: test-deps build
	cmake --build $(BUILD_DIR) -j $(JOBS) --target torvelik_benchmarks
	./bench/run.sh $(BUILD_DIR)
	./bench/terminal_bench.sh $(BUILD_DIR)
	./bench/input_bench.sh $(BUILD_DIR)
	./$(BUILD_DIR)/bench/torvelik_sound_bench
	./bench/sound_menu_bench.sh $(BUILD_DIR)
	$(MAKE) bench-web

# The site's size, load time, CPU while waiting and redraw time, in headless Chromium.
bench-web: web $(WEB_TEST_MODULES)
	TORVELIK_SITE=$(abspath $(WEB_DIR))/site node bench/web_bench.js

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(WEB_DIR)
