# Thin front for the scripts and the CMake presets.
.PHONY: run test bench build package format clean

run:
	scripts/run.sh

test:
	scripts/test.sh

bench:
	scripts/bench.sh

package:
	scripts/package.sh

build:
	scripts/install-deps.sh
	cmake --preset default
	cmake --build --preset default

format:
	find platform romaji dictionary reading settings cli ui tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
