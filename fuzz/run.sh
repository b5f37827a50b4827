#!/usr/bin/env bash
# Builds the scene loader's fuzzer with clang (libFuzzer, AddressSanitizer, UBSan) in
# build/fuzz and runs it for the given number of seconds (60 by default). The seeds are every
# .json under content/ and tests/content/fixtures/ (fixtures/fuzz/ holds the inputs that once
# crashed it), copied into a scratch folder for the run, and any inputs in fuzz/cases/. Exits non-zero on a find and prints the input at fault; the
# file stays in build/fuzz/finds/ (turn it into a fixture under tests/content/fixtures/fuzz/).
#
#     fuzz/run.sh          # 60 s, what scripts/test runs
#     fuzz/run.sh 600      # longer, by hand
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
build=build/fuzz
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"

# Configured once; later runs only rebuild what changed.
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_CXX_FLAGS="$flags" \
        -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
        -DOUTRIDER_BUILD_TESTS=OFF -DOUTRIDER_BUILD_BENCH=OFF -DOUTRIDER_BUILD_FUZZ=ON
fi
cmake --build "$build" --target scene_loader_fuzz -j "$(nproc)"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/corpus" "$scratch/seeds" "$build/finds"
# Flat names (folders joined by "_") so that files of the same name do not overwrite each other.
find content tests/content/fixtures -type f -name '*.json' -print0 |
    while IFS= read -r -d '' file; do cp "$file" "$scratch/seeds/${file//\//_}"; done
cases=()
[ -d fuzz/cases ] && cases=(fuzz/cases)
# libFuzzer cuts every input, seeds included, to -max_len: the limit is the largest seed (the
# gameplay scene, some 260 KB) rounded up to the next 64 KiB, so each seed is seen whole and
# can still grow a little.
largest="$(find "$scratch/seeds" "${cases[@]}" -type f -printf '%s\n' | sort -n | tail -n 1)"
max_len=$(( (${largest:-0} / 65536 + 1) * 65536 ))

echo "== fuzz: scene loader for ${seconds} s, $(ls "$scratch/seeds" | wc -l) seed files, inputs up to ${max_len} bytes"
status=0
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=1" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "$build/fuzz/scene_loader_fuzz" \
    -dict=fuzz/scene.dict -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=30 \
    -max_len="$max_len" -print_final_stats=1 -artifact_prefix="$build/finds/" \
    "$scratch/corpus" "$scratch/seeds" "${cases[@]}" >"$scratch/log" 2>&1 || status=$?
tail -n 25 "$scratch/log"
if [ "$status" -ne 0 ]; then
    inputs="$(grep -oE "Test unit written to [^ ]+" "$scratch/log" | sed 's/Test unit written to //' || true)"
    # On a loaded machine an input can starve past the timeout: a timeout counts as a find
    # only when the input alone is still slow.
    if [ -n "$inputs" ] && [ -z "$(echo "$inputs" | grep -v '/timeout-' || true)" ]; then
        slow=0
        for file in $inputs; do
            timeout 60 "$build/fuzz/scene_loader_fuzz" "$file" >/dev/null 2>&1 || slow=1
        done
        if [ "$slow" -eq 0 ]; then
            echo "== fuzz: a timeout that did not come back when the input ran alone (a busy machine); not a find"
            exit 0
        fi
    fi
    echo "== fuzz: a find (exit $status); the input:"
    for file in $inputs; do
        echo "-- $file"
        head -c 4000 "$file" | cat -v
        echo
    done
    exit 1
fi
echo "== fuzz: no finds"
