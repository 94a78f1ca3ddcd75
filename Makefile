# The two everyday commands: make play, make test.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
WEB_DIR ?= build-web
WEB_PORT ?= 8000
# Debian's emscripten finds its node modules (acorn and others) only through NODE_PATH.
export NODE_PATH ?= /usr/share/nodejs
WEB_TEST_MODULES = tests/web/node_modules/.package-lock.json
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: play build test test-fast check-layers deps web-deps web serve-web bench format clean

play: build
	./$(BUILD_DIR)/torvelik

deps:
	@./scripts/install-deps.sh

web-deps:
	@./scripts/install-deps.sh --web

build: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORVELIK_WERROR=$(if $(CI),ON,OFF) -DTORVELIK_WEB_SITE=$(abspath $(WEB_DIR))/site >/dev/null
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The game as a web site in $(WEB_DIR)/site, for any static web host.
web: web-deps
	emcmake cmake -S . -B $(WEB_DIR) -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DTORVELIK_WERROR=$(if $(CI),ON,OFF) >/dev/null
	cmake --build $(WEB_DIR) -j $(JOBS)

serve-web: web
	@echo "TORVELIK speelt op http://127.0.0.1:$(WEB_PORT)/  (Ctrl-C stopt de server)"
	python3 -m http.server --bind 127.0.0.1 --directory $(WEB_DIR)/site $(WEB_PORT)

# The browser tests' client library, exactly as package-lock.json pins it.
$(WEB_TEST_MODULES): tests/web/package.json tests/web/package-lock.json | web-deps
	cd tests/web && npm ci --no-audit --no-fund

# Every test, once on the release build and once under AddressSanitizer and UBSan; the browser
# tests run the site in headless Chromium.
test: check-layers build web $(WEB_TEST_MODULES)
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTORVELIK_SANITIZE=ON -DTORVELIK_WERROR=$(if $(CI),ON,OFF) >/dev/null
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && ctest --output-on-failure -j $(JOBS) -LE 'e2e|web'
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

test-fast: build web $(WEB_TEST_MODULES)
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Fails on an #include that points up or across the layers.
check-layers:
	./scripts/check-layers.sh

bench: build
	./bench/run.sh $(BUILD_DIR)
	./bench/terminal_bench.sh $(BUILD_DIR)
	./$(BUILD_DIR)/bench/torvelik_sound_bench

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(WEB_DIR)
