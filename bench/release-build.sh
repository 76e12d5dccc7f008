# Sourced by the benchmarks that time the command line, from the repository's root: the program
# built for release in build/bench, without the desktop or the tests, so that the figures do not
# depend on how a build folder of the tests happens to be configured.
bench_build=build/bench

# Builds the release build's TARGETS.
build_release() {
  cmake -S . -B "$bench_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLANE_GUI=OFF -DQUILLANE_TESTS=OFF \
    -DQUILLANE_BENCH=ON >/dev/null
  cmake --build "$bench_build" --target "$@"
}

# Sets `exe` to the program to measure: QUILLANE_EXE when it is set (a program already built: a
# build folder of the tests, an installation), else the release build's, built first.
choose_program() {
  if [ -n "${QUILLANE_EXE:-}" ]; then
    exe=$(realpath "$QUILLANE_EXE")
  else
    build_release quillane >/dev/null
    exe=$(realpath "$bench_build/quillane")
  fi
}
