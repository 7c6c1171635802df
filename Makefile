# The two entry points of the README: `make run` and `make test`.
# Both install missing Debian packages first (scripts/install-deps.sh).
JOBS ?= $(shell nproc)
# The game as `make run` builds it (the build puts the executable at the top of its folder).
GAME := build/release/quarrix

.PHONY: deps run test release testbuild bench clean

deps:
	@./scripts/install-deps.sh

release: deps
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARRIX_TESTS=OFF -DQUARRIX_BENCH=OFF >/dev/null
	cmake --build build/release --target quarrix -j $(JOBS)

run: release
	./$(GAME)

testbuild: deps
	cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUARRIX_SANITIZE=ON \
		-DQUARRIX_WERROR=ON \
		-DQUARRIX_SCORE_HOST=127.0.0.1 -DQUARRIX_SCORE_PORT=47311 >/dev/null
	cmake --build build/test -j $(JOBS)

# After the suite, the README's run command itself: built, started, its window closed.
test: testbuild
	cd build/test && ctest --output-on-failure -j $(JOBS) --timeout 600
	tests/run-xvfb.sh python3 tests/readme_run.py build/test/tests/e2e/qx_x11close

bench: deps
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUARRIX_TESTS=OFF >/dev/null
	cmake --build build/bench -j $(JOBS)
	# The drawing benchmarks need a display: all run under the test Xvfb wrapper.
	for b in build/bench/bench/bench_*; do tests/run-xvfb.sh $$b; done

clean:
	rm -rf build
