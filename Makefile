# The two ways in: `make play` and `make test`. Both install what is missing first.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: play test web web-page

play:
	scripts/install-deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	build/release/src/app/inkflow

# The release game plays the whole level check inside the tests, and the browser build is
# loaded in headless Chromium there. The browser's libraries are built from Debian's
# sources beside the desktop builds the first time (most of that is SDL's configure, one
# check after another); later runs find them in the cache at once.
test:
	scripts/install-deps
	@mkdir -p build
	scripts/web/build-libs >build/web-libs.log 2>&1 & libs=$$!; \
	  cmake --preset release && cmake --build --preset release -j $(JOBS) --target inkflow && \
	  cmake --preset test && cmake --build --preset test -j $(JOBS); built=$$?; \
	  wait $$libs; status=$$?; cat build/web-libs.log; \
	  if [ $$status -ne 0 ]; then echo "scripts/web/build-libs failed: see above" >&2; fi; \
	  [ $$built -eq 0 ] && [ $$status -eq 0 ]
	$(MAKE) --no-print-directory web-page
	ctest --preset test -j $(JOBS) --output-on-failure

# The browser build: libraries from Debian's sources, built once into a shared cache.
web:
	scripts/install-deps
	scripts/web/build-libs
	$(MAKE) --no-print-directory web-page

web-page:
	cmake --preset web
	cmake --build --preset web -j $(JOBS)
