# Sourced by the bench scripts: builds the named targets of a release tree in
# build-bench/ (configured on first use) and sets $build to that folder.
build="$root/build-bench"
build_bench_targets() {
    [ -f "$build/CMakeCache.txt" ] ||
        cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTOLVAR_BUILD_TESTS=OFF -DTOLVAR_BUILD_BENCH=ON >/dev/null
    cmake --build "$build" -j 2 --target "$@" >/dev/null
}
