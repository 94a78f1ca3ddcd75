# The everyday commands: make play, make check, make test; make install, make uninstall.
# Each kind of build has a folder of its own, so that none reconfigures another's:
# the game alone (make play, make build, make install, make bench)
BUILD_DIR ?= build
# the debug build under AddressSanitizer and UBSan (make check, make test); its
# compile_commands.json, which lists every source and test, is linked at the top for editors
SANITIZE_DIR ?= build-sanitize
# the release build with every test (make test)
TEST_DIR ?= build-tests
# the web site (make web)
WEB_DIR ?= build-web
WEB_PORT ?= 8000
# 0.0.0.0 serves the site to the phones and tablets of the network too.
WEB_HOST ?= 127.0.0.1
# Debian's emscripten finds its node modules (acorn and others) only through NODE_PATH.
export NODE_PATH ?= /usr/share/nodejs
WEB_TEST_MODULES = tests/web/node_modules/.package-lock.json
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
# The game goes to games/ below a system prefix, as Debian has it (/usr/local/games); below a
# home folder to bin/, which is on its owner's PATH ($HOME/.local/bin).
BINDIR ?= $(if $(filter $(HOME)/%,$(abspath $(PREFIX))),bin,games)
# Warnings are errors in the builds of make check and make test (WERROR=OFF relaxes them); the
# game's own builds stay lenient, so that a newer compiler's new warning keeps nobody from playing.
WERROR ?= ON
WEB_WERROR = OFF
WEB_SITE = -DTORVELIK_WEB_SITE=$(abspath $(WEB_DIR))/site

.PHONY: play build check test lint build-sanitize build-tests deps test-deps web-deps web serve-web \
	install uninstall bench bench-web format clean

play: build
	./$(BUILD_DIR)/torvelik

# The packages of the game alone; the tests' packages come with make check and make test.
deps:
	@./scripts/install-deps.sh play

test-deps:
	@./scripts/install-deps.sh play test

web-deps:
	@./scripts/install-deps.sh web

# The game as a web site in $(WEB_DIR)/site, for any static web host.
web: web-deps
	emcmake cmake -S . -B $(WEB_DIR) -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
		-DTORVELIK_WERROR=$(WEB_WERROR) >/dev/null
	cmake --build $(WEB_DIR) -j $(JOBS)

serve-web: web
	@echo "TORVELIK speelt op http://$(WEB_HOST):$(WEB_PORT)/  (Ctrl-C stopt de server)"
	python3 -m http.server --bind $(WEB_HOST) --directory $(WEB_DIR)/site $(WEB_PORT)

# The browser tests' client libraries, exactly as package-lock.json pins them.
$(WEB_TEST_MODULES): tests/web/package.json tests/web/package-lock.json | web-deps
	cd tests/web && npm ci --no-audit --no-fund

# The game alone: no test frameworks needed, no test targets built.
build: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
		-DTORVELIK_WERROR=OFF >/dev/null
	cmake --build $(BUILD_DIR) -j $(JOBS) --target torvelik

# The unit tests alone, under AddressSanitizer and UBSan: no end-to-end or browser test, no
# web build, no browser.
check: build-sanitize
	cd $(SANITIZE_DIR) && ctest --output-on-failure -j $(JOBS) -LE 'e2e|web'

# Everything: the format and clang-tidy checks, the unit tests under the sanitizers, and every
# test on the release build, the web site in Chromium, Firefox and WebKit among them. The last
# line of the output is the summary.
test: build-sanitize build-tests
	@JOBS=$(JOBS) ./scripts/run-tests.sh $(TEST_DIR) $(SANITIZE_DIR)

# The format and clang-tidy checks of make test alone.
lint: build-sanitize
	./scripts/lint.sh format
	./scripts/lint.sh tidy $(SANITIZE_DIR) $(JOBS)

build-sanitize: test-deps
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTORVELIK_SANITIZE=ON \
		-DBUILD_TESTING=ON -DTORVELIK_WERROR=$(WERROR) >/dev/null
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	@[ -e compile_commands.json ] && [ ! -L compile_commands.json ] || \
		ln -sfn $(SANITIZE_DIR)/compile_commands.json compile_commands.json

# The release build with every test, and the web site the browser tests load, as strict as they.
build-tests: WEB_WERROR = $(WERROR)
build-tests: test-deps web $(WEB_TEST_MODULES)
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON \
		-DTORVELIK_WERROR=$(WERROR) $(WEB_SITE) >/dev/null
	cmake --build $(TEST_DIR) -j $(JOBS)

# $(PREFIX)/$(BINDIR)/torvelik, its man page and its message catalogues; DESTDIR stages them.
# Only copies what make build made, so that sudo make install compiles nothing as root.
install:
	@DESTDIR="$(DESTDIR)" ./scripts/install.sh install $(BUILD_DIR) "$(PREFIX)" "$(BINDIR)"

uninstall:
	@DESTDIR="$(DESTDIR)" ./scripts/install.sh uninstall $(BUILD_DIR) "$(PREFIX)" "$(BINDIR)"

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
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(TEST_DIR) $(WEB_DIR)
	@[ ! -L compile_commands.json ] || rm compile_commands.json
