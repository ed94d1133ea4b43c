#!/usr/bin/env bash
# Fuzzes the picture decoders, the session reader, the sound check and the disk's file sources
# with clang's libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer, seeded with the
# game's own pictures and sounds, the tests' small pictures of every kind, the starts of the
# recorded sessions, and hostile files that fuzz_seeds makes (tests/fuzz/seeds.cpp).
# Usage: scripts/fuzz.sh [seconds per target, default 60] [target ...]
#   targets: bitmap (the bitmap decoder), picture_file (loading a picture by its extension),
#   session (playing lines as a session), sound_check (the check every sound passes),
#   disk_files (reads of every kind of path); default all five, side by side.
# Builds in build-fuzz/ (clang), takes the seeds from build/game/ (made by the normal build),
# tests/toolkit/pictures/, tests/recorded_sessions/ and fuzz_seeds, and keeps what each target
# finds in build-fuzz/corpus/<target>/.
# A crash, a sanitizer report, a leak, an input running over 30 s, or a single allocation over
# 80 MB (a picture at the limit takes 64 MiB) stops the run with its input saved in build-fuzz/
# and the script failing.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
if ((${#targets[@]} == 0)); then targets=(bitmap picture_file session sound_check disk_files); fi
jobs=$(nproc 2>/dev/null || echo 2)

if [[ ! -f build/game/.stamp ]]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"$jobs" --target game_files
fi
cmake -S . -B build-fuzz -DKLADIVO_FUZZ=ON -DKLADIVO_GAME=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j"$jobs" --target "${targets[@]/#/fuzz_}" fuzz_seeds
rm -rf build-fuzz/seeds
build-fuzz/fuzz_seeds build-fuzz/made-seeds

# Every target gets its own seconds, all of them side by side (one core each on a machine of two).
pids=()
# A run stopped early (Ctrl-C, a failed step) takes its fuzzers with it.
stop_fuzzers() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
}
trap stop_fuzzers EXIT
for target in "${targets[@]}"; do
  seeds=build-fuzz/seeds/$target
  corpus=build-fuzz/corpus/$target
  mkdir -p "$seeds" "$corpus"
  if [[ -d build-fuzz/made-seeds/$target ]]; then cp build-fuzz/made-seeds/"$target"/* "$seeds"/; fi
  if [[ $target == sound_check || $target == disk_files ]]; then
    if [[ $target == sound_check ]]; then
      # The game's sounds but its long music.
      find build/game -name '*.mp3' -size -200k -print0 | while IFS= read -r -d '' f; do
        cp "$f" "$seeds/$(basename "$(dirname "$f")")-$(basename "$f")"
      done
    fi
    echo "== Fuzzing $target for $seconds s"
    (cd build-fuzz && exec ./fuzz_"$target" -max_total_time="$seconds" -timeout=30 -malloc_limit_mb=80 \
      -rss_limit_mb=2048 -max_len=200000 -print_final_stats=1 "corpus/$target" "seeds/$target" 2>"fuzz-$target.log") &
    pids+=($!)
    continue
  fi
  if [[ $target == session ]]; then
    # The first lines after the header of each recorded session (the fuzzer puts a header first).
    for f in tests/recorded_sessions/*.session.gz; do
      [[ -f $f ]] && gzip -dc "$f" | sed -n '2,120p' >"$seeds/$(basename "$f" .gz)"
    done
    printf '@5 tick SkokTimer\n@6 key 68\n@7 press 250 200 left\n@8 release 250 200 left\n@9 end\n' >"$seeds/small"
    echo "== Fuzzing $target for $seconds s"
    (cd build-fuzz && exec ./fuzz_"$target" -max_total_time="$seconds" -timeout=30 -malloc_limit_mb=80 \
      -rss_limit_mb=2048 -max_len=16384 -print_final_stats=1 "corpus/$target" "seeds/$target" 2>"fuzz-$target.log") &
    pids+=($!)
    continue
  fi
  # The game's pictures, and the small pictures of every kind the tests hold.
  pictures=(build/game/*.bmp build/game/*.jpg tests/toolkit/pictures/*.bmp tests/toolkit/pictures/*.jpg)
  for f in "${pictures[@]}"; do
    name=$(basename "$(dirname "$f")")-$(basename "$f")
    if [[ $target == bitmap ]]; then
      if [[ $f == *.bmp ]]; then cp "$f" "$seeds/$name"; fi
    else
      # The first byte picks the extension: 0 ".bmp", 1 ".jpg" (see picture_file_fuzzer.cpp).
      { if [[ $f == *.bmp ]]; then printf '\x00'; else printf '\x01'; fi; cat "$f"; } >"$seeds/$name"
    fi
  done
  echo "== Fuzzing $target for $seconds s"
  (cd build-fuzz && exec ./fuzz_"$target" -max_total_time="$seconds" -timeout=30 -malloc_limit_mb=80 \
    -rss_limit_mb=2048 -print_final_stats=1 "corpus/$target" "seeds/$target" 2>"fuzz-$target.log") &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}"; then
    echo "== fuzz_$target"
    grep -E "^stat::(number_of_executed_units|peak_rss_mb)|^Done" "build-fuzz/fuzz-$target.log" || true
  else
    tail -n 60 "build-fuzz/fuzz-$target.log"
    echo "fuzz_$target failed: see build-fuzz/fuzz-$target.log" >&2
    failed=1
  fi
done
exit "$failed"
