# The two ways in: `make play` and `make test`. Both install what is missing first.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: play test web

play:
	scripts/install-deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	build/release/src/app/inkflow

# The release game plays the whole level check inside the tests, and the browser build is
# loaded in headless Chromium there.
test:
	scripts/install-deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target inkflow
	$(MAKE) web
	cmake --preset test
	cmake --build --preset test -j $(JOBS)
	ctest --preset test -j $(JOBS) --output-on-failure

# The browser build: libraries from Debian's sources, built once into a shared cache.
web:
	scripts/install-deps
	scripts/web/build-libs
	cmake --preset web
	cmake --build --preset web -j $(JOBS)
