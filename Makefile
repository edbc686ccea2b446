# Thin front for the scripts and the CMake presets.
.PHONY: run test bench fuzz build package format lint clean

run:
	scripts/run.sh

test:
	scripts/test.sh

bench:
	scripts/bench.sh

package:
	scripts/package.sh

# clang-tidy over the compile database (not part of `make test`).
lint:
	scripts/lint.sh

# Every fuzz target in parallel for FUZZ_SECONDS each.
FUZZ_SECONDS ?= 180
fuzz:
	scripts/install-deps.sh
	scripts/fuzz.sh $(FUZZ_SECONDS)

build:
	scripts/install-deps.sh
	cmake --preset default
	cmake --build --preset default

format:
	find text platform romaji dictionary sources reading settings cli lib include python examples ui tests bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
