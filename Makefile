# The two commands of the README, and a few more for developers.
.PHONY: run test bench asan fuzz deps build screenshots

deps:
	scripts/install-deps

build: deps
	cmake --preset default >/dev/null
	cmake --build --preset default

run: build
	build/default/ui/quillmere

# PNG pictures of the two windows for the README, rendered offscreen.
screenshots: build
	QT_QPA_PLATFORM=offscreen build/default/ui/screenshots/quillmere-screenshots docs

test: build
	ctest --preset default

asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan
	ctest --preset asan

bench: deps
	cmake --preset bench >/dev/null
	cmake --build --preset bench
	bench/run-all build/bench

fuzz:
	scripts/install-deps --fuzz
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz
