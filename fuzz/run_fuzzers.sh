#!/usr/bin/env bash
# Runs each fuzzer for a fixed number of executions, split over parallel
# processes, and prints what each did. A crash or broken rule leaves its
# input under BUILD/crashes/TARGET/ and makes the run fail; copy it into
# fuzz/corpus/TARGET/ with a name that says what it found, so the test
# suite replays it from then on.
#
# usage: run_fuzzers.sh BUILD_DIR [RUNS_PER_TARGET] [PROCESSES] [SEED]
set -u
build=$(cd "$1" && pwd)
runs=${2:-10000000}
procs=${3:-$(nproc 2>/dev/null || echo 2)}
seed=${4:-1}
source_dir=$(cd "$(dirname "$0")/.." && pwd)

declare -A max_len=([score_file]=1024 [splash]=8192 [script]=1024)
# The readers work on files in the current folder; tmpfs keeps the
# best-times loader's fsync from waiting on a disk.
scratch_base=/dev/shm
[ -w "$scratch_base" ] || scratch_base=${TMPDIR:-/tmp}
scratch=$(mktemp -d "$scratch_base/quorvane-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

status=0
report=""
for target in score_file splash script; do
  corpus="$build/corpus/$target"
  crashes="$build/crashes/$target"
  mkdir -p "$corpus" "$crashes"
  per=$(( (runs + procs - 1) / procs ))
  start=$(date +%s)
  pids=()
  for p in $(seq 1 "$procs"); do
    work="$scratch/$target-$p"
    mkdir -p "$work"
    ( cd "$work" && "$build/fuzz/fuzz_$target" "$corpus" "$source_dir/fuzz/corpus/$target" \
        -runs="$per" -seed=$((seed * 100 + p)) -max_len="${max_len[$target]}" -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$crashes/" >"$work/log" 2>&1 ) &
    pids+=($!)
  done
  failed=0
  for pid in "${pids[@]}"; do wait "$pid" || failed=$((failed + 1)); done
  seconds=$(( $(date +%s) - start ))
  done_runs=0
  for p in $(seq 1 "$procs"); do
    n=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$scratch/$target-$p/log" | tail -1)
    done_runs=$((done_runs + ${n:-0}))
  done
  found=$(find "$crashes" -type f | wc -l)
  if [ "$failed" -ne 0 ] || [ "$found" -ne 0 ]; then
    status=1
    for p in $(seq 1 "$procs"); do
      grep -q "^Done" "$scratch/$target-$p/log" || { echo "---- $target, process $p:"; tail -40 "$scratch/$target-$p/log"; }
    done
  fi
  rate=$(( done_runs / (seconds > 0 ? seconds : 1) ))
  report+=$(printf '%-11s %12d executions %6d s %8d exec/s %4d inputs kept %3d crashes' \
    "$target" "$done_runs" "$seconds" "$rate" "$(find "$corpus" -type f | wc -l)" "$found")$'\n'
done

echo
echo "Fuzzing, $procs processes per target, seed $seed:"
printf '%s' "$report"
exit $status
