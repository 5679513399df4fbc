#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (AddressSanitizer and
# UndefinedBehaviorSanitizer too) and runs each, one after the other, for the given time.
#   scripts/fuzz.sh SECONDS [TARGET...]     (every target when none is named: each tests/fuzz/<target>_fuzz.cpp)
# Each run starts from the committed seeds and keeps what it learns in build/fuzz/corpus/<target>;
# an input that crashes lands in build/fuzz/findings/<target>/. Copy such a file into
# tests/fuzz/corpus/<target>/ with the fix, so that every ./test.sh replays it.
# The inputs run in a child process, so that a slow one (a picture near the cap of 256 MB,
# 256 x 2^20 bytes, takes seconds under the sanitizers) is kept for a look without ending the
# run; a crash ends it.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:?"usage: $0 SECONDS [TARGET...]"}
shift
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in tests/fuzz/*_fuzz.cpp; do
    name=$(basename "$source")
    targets+=("${name%_fuzz.cpp}")
  done
fi

./scripts/install-deps.sh
build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLON_SANITIZE=ON \
      -DQUILLON_FUZZ=ON -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" >/dev/null
cmake --build "$build" --target "${targets[@]/%/_fuzzer}"

export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=allocator_may_return_null=1:detect_leaks=1 \
       UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  findings="$build/findings/$target"
  mkdir -p "$corpus" "$findings"
  echo "== $target: $seconds s"
  if ! "$build/fuzz/${target}_fuzzer" -fork=1 -ignore_timeouts=1 -ignore_ooms=1 -max_total_time="$seconds" \
       -max_len=65536 -timeout=60 -rss_limit_mb=4096 -artifact_prefix="$findings/" "$corpus" \
       "tests/fuzz/corpus/$target" 2> "$build/$target.log"; then
    status=1
  fi
  # The last progress line: executions, coverage, corpus; then any error and what was kept.
  grep -E "^#[0-9]+" "$build/$target.log" | tail -1
  grep -E "==[0-9]+==ERROR|^SUMMARY" "$build/$target.log" || true
  ls "$findings"
done
exit $status
