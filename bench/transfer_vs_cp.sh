#!/usr/bin/env bash
# Times pakuro-transfer against GNU cp on the same data in the same run,
# alternating the two, and prints the median ratio of each case.
#   bench/transfer_vs_cp.sh PATH/TO/pakuro-transfer [pairs]
# Builds its fixtures in a temporary folder on the same disk as /tmp (or $BENCH_DIR).
set -euo pipefail

transfer=$(realpath "$1")
pairs=${2:-5}
work=$(mktemp -d "${BENCH_DIR:-/tmp}/pakuro-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

now() { date +%s.%N; }
elapsed() { echo "$(now) - $1" | bc -l; }
median() { sort -g | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

make_files() { # folder count size_kib
  mkdir -p "$1"
  head -c $(( $2 * $3 * 1024 )) /dev/urandom > "$work/blob"
  split -a 5 -d -b $(( $3 * 1024 )) --additional-suffix=.JPG "$work/blob" "$1/DSC"
  rm "$work/blob"
}

make_numbered() { # folder count: 00001.jpg … already on the disk
  mkdir -p "$1"
  (cd "$1" && seq -f '%05g.jpg' 1 "$2" | xargs touch)
}

# run_case NAME PREPARE OURS REFERENCE: PREPARE runs untimed before each run.
run_case() {
  local name=$1 prepare=$2 ours=$3 reference=$4 ratios=() t0 a b
  for ((i = 0; i < pairs; i++)); do
    eval "$prepare"; sync; t0=$(now); eval "$ours"; a=$(elapsed "$t0")
    eval "$prepare"; sync; t0=$(now); eval "$reference"; b=$(elapsed "$t0")
    ratios+=("$(echo "$a / $b" | bc -l)")
    printf '  %s pair %d: pakuro %.3fs, reference %.3fs\n' "$name" $((i + 1)) "$a" "$b"
  done
  printf '%s: median ratio %.3f\n' "$name" "$(printf '%s\n' "${ratios[@]}" | median)"
}

echo "== 100 files of 8 MiB into an empty folder"
make_files "$work/card8" 100 8192
run_case "copy, reference cp+sync" \
  'rm -rf "$work/dst"; mkdir "$work/dst"' \
  '"$transfer" "$work/card8" "$work/dst"' \
  'cp "$work/card8"/* "$work/dst"/ && sync'
run_case "copy and delete (verified), reference cp+sync+rm" \
  'rm -rf "$work/dst" "$work/src"; mkdir "$work/dst"; cp -r "$work/card8" "$work/src"' \
  '"$transfer" --delete "$work/src" "$work/dst"' \
  'cp "$work/src"/* "$work/dst"/ && sync && rm "$work/src"/*'
rm -rf "$work/card8" "$work/src"

echo "== 10000 files of 16 KiB, renaming mode, into a folder holding 10000 numbered files"
make_files "$work/card10000" 10000 16
make_files "$work/card20000" 20000 16
for count in 10000; do
  run_case "rename $count, reference cp+sync" \
    'rm -rf "$work/dst"; make_numbered "$work/dst" 10000' \
    '"$transfer" --rename --pattern "#####" "$work/card'"$count"'" "$work/dst"' \
    'cp "$work/card'"$count"'"/* "$work/dst"/ && sync'
done

echo "== scaling and memory: 10000 and 20000 files into a folder holding 10000 numbered files (median of 3)"
for count in 10000 20000; do
  times=() peak=0
  for ((r = 0; r < 3; r++)); do
    rm -rf "$work/dst"; make_numbered "$work/dst" 10000; sync
    t0=$(now)
    kib=$(/usr/bin/time -f '%M' "$transfer" --rename --pattern "#####" "$work/card$count" "$work/dst" 2>&1 >/dev/null | tail -1)
    times+=("$(elapsed "$t0")")
    (( kib > peak )) && peak=$kib
  done
  seconds=$(printf '%s\n' "${times[@]}" | median)
  printf '%d files: %.3fs, peak memory %d KiB\n' "$count" "$seconds" "$peak"
  eval "time_$count=$seconds"
done
printf '20000 files / 10000 files: ratio %.3f\n' "$(echo "$time_20000 / $time_10000" | bc -l)"
