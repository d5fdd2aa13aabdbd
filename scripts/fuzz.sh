#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for FUZZ_SECONDS each, one after
# the other, each on its own corpus (kept in the build folder between runs),
# then prints per target the executions, their rate, the coverage reached
# and the corpus. A target that finds a fault stops, leaves its input in
# BUILD/fuzz-artifacts/TARGET/ and makes the whole run fail.
#
#   scripts/fuzz.sh build-fuzz        (FUZZ_SECONDS=60 by default)
set -uo pipefail
build=${1:-build-fuzz}
seconds=${FUZZ_SECONDS:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$build" && pwd)  # absolute: some targets change the current directory
failed=()
rows=()
for f in "$build"/fuzz/fuzz_*; do
  [ -x "$f" ] || continue
  name=$(basename "$f")
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  # The help source starts from the shipped one, a target with seeds in
  # tests/fuzz/seeds/TARGET/ from those.
  if [ "$name" = fuzz_help_source ] && [ -z "$(ls -A "$corpus")" ]; then
    cp "$root/data/help/vexalo_help.txt" "$corpus/"
  fi
  if [ -d "$root/tests/fuzz/seeds/$name" ] && [ -z "$(ls -A "$corpus")" ]; then
    cp "$root/tests/fuzz/seeds/$name"/* "$corpus/"
  fi
  # Damaged archives start from whole ones of a small library.
  if [ "$name" = fuzz_archive_scan ] && [ -z "$(ls -A "$corpus")" ]; then
    seed=$(mktemp -d)
    mkdir "$seed/CLIP"
    printf 'A%.0s' $(seq 16) > "$seed/CLIP/A.NAM"
    head -c 572 /dev/zero > "$seed/CLIP/A.DAT"
    (cd "$seed" && zip -qr "$corpus/seed.zip" CLIP && bsdtar -czf "$corpus/seed.tgz" CLIP &&
      bsdtar --format 7zip -cf "$corpus/seed.7z" CLIP) </dev/null
    rm -rf "$seed"
  fi
  echo "== $name (${seconds} s)"
  log="$build/fuzz-$name.log"
  # Run from a folder of its own, where a failing input is left (the
  # artifact prefix option is not used: it calls dirname(), a name the
  # program's own globals may take).
  artifacts="$build/fuzz-artifacts/$name"
  mkdir -p "$artifacts"
  (cd "$artifacts" && "$f" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 \
    "$corpus" >"$log" 2>&1)
  status=$?
  done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$done_line")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$done_line")
  corp=$(sed -n 's/.* corp: \([0-9]*\/[0-9]*[a-zA-Z]*\).*/\1/p' <<<"$done_line")
  if [ "$status" -ne 0 ]; then
    failed+=("$name")
    grep -E 'ERROR|SUMMARY|Test unit written|deadly' "$log" | head -n 5
  fi
  rows+=("$(printf '%-20s %10s %9s %7s %8s %14s %s' "$name" "${runs:--}" "${rate:--}" \
    "${cov:--}" "${ft:--}" "${corp:--}" "$([ "$status" -eq 0 ] && echo ok || echo FAULT)")")
done
echo
printf '%-20s %10s %9s %7s %8s %14s %s\n' target executions exec/s cov features corpus result
for r in "${rows[@]}"; do echo "$r"; done
if [ "${#failed[@]}" -ne 0 ]; then
  echo "fuzzing found faults in: ${failed[*]} (logs: $build/fuzz-*.log)"
  exit 1
fi
