# The two commands of the README, and a few more for developers.
.PHONY: run test bench asan fuzz deps build screenshots docs-screenshots install

# Where make install puts the programs; DESTDIR, when set, is put before it.
PREFIX ?= /usr/local

deps:
	scripts/install-deps

build: deps
	cmake --preset default >/dev/null
	cmake --build --preset default

run: build
	build/default/ui/quillmere

test: build
	ctest --preset default

install: build
	scripts/install-program "$(PREFIX)"

# Removes what make install put under PREFIX (below DESTDIR), as listed in the prefix.
.PHONY: uninstall
uninstall:
	scripts/install-program --uninstall "$(PREFIX)"

# PNG pictures of the two windows and of the column choice, rendered offscreen into
# build/screenshots/ to look at.
screenshots: build
	mkdir -p build/screenshots
	QT_QPA_PLATFORM=offscreen build/default/ui/screenshots/quillmere-screenshots build/screenshots

# The same pictures, copied over the ones the README shows.
docs-screenshots: screenshots
	cp build/screenshots/main-window.png build/screenshots/result-window.png build/screenshots/column-choice.png docs/

asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan
	ctest --preset asan

bench:
	scripts/install-deps --bench
	cmake --preset bench >/dev/null
	cmake --build --preset bench
	bench/run-all build/bench

fuzz:
	scripts/install-deps --fuzz
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz

# Windows: both programs and the tests cross-built with mingw-w64, the tests run under Wine;
# Qt and the libraries are cross-built from Debian's sources the first time (scripts/windows/).
.PHONY: windows-test windows-package windows-road windows-fit
windows-test:
	scripts/install-deps --windows
	scripts/windows/test

# The zip and the installer for the operators, signed where a certificate is given, and tested:
# what the programs import, the installer under Wine, the signing.
windows-package:
	scripts/install-deps --windows
	scripts/windows/package
	scripts/windows/test-package

# The real desktop program under Wine on an X server without a screen, as an operator uses it:
# both imports through the file dialog from a Chinese folder, a check, the three copy buttons,
# the clipboard read back; pictures of the windows in build/windows-road/.
windows-road:
	scripts/install-deps --windows --windows-desktop
	scripts/windows/road-under-wine build/windows-road

# Both windows measured from outside on the screens operators have (1366 x 768, and 1920 x 1080
# at 144 DPI): inside the screen, every button and the footer inside the window.
windows-fit:
	scripts/install-deps --windows --windows-desktop
	scripts/windows/fit-under-wine build/windows-fit
