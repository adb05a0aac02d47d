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

# Windows: quillmere-cli and the tests cross-built with mingw-w64, the tests run under Wine;
# the package is a zip for the operators (scripts/windows/).
.PHONY: windows-test windows-package
windows-test:
	scripts/install-deps --windows
	scripts/windows/test

windows-package:
	scripts/install-deps --windows
	scripts/windows/package

# The desktop program for Windows: quillmere.exe against a static Qt cross-built from Debian's
# qt6-base source (the first time an hour or more, cached after), and its window tests under
# Wine, offscreen. With that Qt cached, windows-test and windows-package take the desktop
# program in too.
.PHONY: windows-desktop windows-desktop-screenshots
windows-desktop:
	scripts/install-deps --windows
	scripts/windows/test-desktop

# The real window under Wine on an X server without a screen: both imports through the file
# dialog from a Chinese folder and a check, each window photographed into build/windows-screenshots/.
windows-desktop-screenshots: windows-desktop
	scripts/install-deps --windows-desktop
	scripts/windows/desktop-under-wine build/windows/ui/quillmere.exe build/windows-screenshots
