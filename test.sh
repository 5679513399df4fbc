#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test. Exits non-zero on any failure.
# Extra arguments go to ctest (for example: ./test.sh -L lib -R Dib8Bit).
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

build=build/asan
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLON_SANITIZE=ON -DQUILLON_WERROR=ON \
      -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" >/dev/null
cmake --build "$build"

# Tests never see the user's own home, settings, data or runtime folders.
source scripts/private-home.sh
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=allocator_may_return_null=1:detect_leaks=1 \
       UBSAN_OPTIONS=print_stacktrace=1
unset DISPLAY WAYLAND_DISPLAY

ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
