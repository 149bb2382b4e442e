#!/usr/bin/env bash
# Times pakuro-transfer against the usual tools on the same data in the same
# run, alternating the two, and prints the median ratio of each case.
#   bench/transfer_vs_cp.sh PATH/TO/pakuro-transfer [pairs]
# Builds its fixtures in a temporary folder on the same disk as /tmp (or
# $BENCH_DIR). BENCH_CASES picks cases by their tags (default: all of
#   copy8 rename10k scaling delete10k plain100k rename50k fuse cardexfat busy
#   terminal).
# The cases tagged delete10k, plain100k, rename50k, fuse, cardexfat, busy and
# terminal need root: each of their runs gets a freshly made disk (emptying
# a folder of 100,000 files would take longer than copying it), and fuse
# mounts an exFAT disk through FUSE, whose copies are flushed one by one.
# BENCH_COLD=1 empties the page cache before every timed run, so that both
# commands read their sources from the disk.
set -euo pipefail

transfer=$(realpath "$1")
pairs=${2:-5}
cases=${BENCH_CASES:-copy8 rename10k scaling delete10k plain100k rename50k fuse cardexfat busy terminal}
if [ "${BENCH_COLD:-0}" = 1 ] && [ "$(id -u)" -ne 0 ]; then
  echo "BENCH_COLD=1 empties the page cache, which needs root" >&2
  exit 2
fi
work=$(mktemp -d "${BENCH_DIR:-/tmp}/pakuro-bench.XXXXXX")
mounted=()
cleanup() {
  stop_writer
  for point in "${mounted[@]}"; do umount "$point" 2>/dev/null || umount -l "$point" 2>/dev/null || true; done
  for loop in "$work"/*.img.loop; do [ -f "$loop" ] && losetup -d "$(cat "$loop")" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

now() { date +%s.%N; }
elapsed() { echo "$(now) - $1" | bc -l; }
median() { sort -g | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
wanted() { [[ " $cases " == *" $1 "* ]]; }
is_root() { [ "$(id -u)" -eq 0 ]; }

make_files() { # folder count size_kib
  mkdir -p "$1"
  head -c $(( $2 * $3 * 1024 )) /dev/urandom > "$work/blob"
  split -a 6 -d -b $(( $3 * 1024 )) --additional-suffix=.JPG "$work/blob" "$1/DSC"
  rm "$work/blob"
}

make_numbered() { # folder count: 00001.jpg … already on the disk
  mkdir -p "$1"
  (cd "$1" && seq -f '%05g.jpg' 1 "$2" | xargs touch)
}

# fresh_disk NAME SIZE_MIB [fs]: an empty disk of its own at $work/NAME,
# made anew (an ext4 image on a loop device, or exFAT through FUSE).
fresh_disk() {
  local point="$work/$1" image="$work/$1.img" fs=${3:-ext4}
  if mountpoint -q "$point"; then
    umount "$point"
    if [ -f "$image.loop" ]; then losetup -d "$(cat "$image.loop")"; rm -f "$image.loop"; fi
  fi
  mkdir -p "$point"
  rm -f "$image"
  truncate -s "$2M" "$image"
  if [ "$fs" = exfat ]; then
    mkfs.exfat "$image" >/dev/null
    losetup -f --show "$image" > "$image.loop"
    mount.exfat-fuse "$(cat "$image.loop")" "$point"
  else
    mkfs.ext4 -q -F -E nodiscard "$image"
    mount -o loop,nodiscard "$image" "$point"
  fi
  [[ " ${mounted[*]} " == *" $point "* ]] || mounted+=("$point")
}

# Another program writing to the destination's disk: it rewrites four
# files of 64 MiB there, about 200 MB/s, for as long as it runs.
writer=
start_writer() { # folder
  mkdir -p "$1"
  (
    trap exit TERM
    for ((k = 0; ; k = (k + 1) % 4)); do
      dd if=/dev/zero of="$1/noise$k" bs=1M count=64 status=none
      sleep 0.3
    done
  ) &
  writer=$!
}
stop_writer() {
  if [ -n "$writer" ]; then kill "$writer" 2>/dev/null || true; wait "$writer" 2>/dev/null || true; fi
  writer=
}

# Before each timed run: nothing left to write back, and with BENCH_COLD=1
# (root only) nothing of the sources left in memory either.
settle() {
  sync
  if [ "${BENCH_COLD:-0}" = 1 ]; then echo 3 > /proc/sys/vm/drop_caches; fi
}

# run_case NAME PREPARE OURS REFERENCE: PREPARE runs untimed before each
# run; which tool goes first alternates from pair to pair.
run_case() {
  local name=$1 prepare=$2 ours=$3 reference=$4 ratios=() ours_times=() reference_times=() t0 a b
  for ((i = 0; i < pairs; i++)); do
    if (( i % 2 == 0 )); then
      eval "$prepare"; settle; t0=$(now); eval "$ours"; a=$(elapsed "$t0")
      eval "$prepare"; settle; t0=$(now); eval "$reference"; b=$(elapsed "$t0")
    else
      eval "$prepare"; settle; t0=$(now); eval "$reference"; b=$(elapsed "$t0")
      eval "$prepare"; settle; t0=$(now); eval "$ours"; a=$(elapsed "$t0")
    fi
    ratios+=("$(echo "$a / $b" | bc -l)") ours_times+=("$a") reference_times+=("$b")
    printf '  %s pair %d: pakuro %.3fs, reference %.3fs\n' "$name" $((i + 1)) "$a" "$b"
  done
  printf '%s: median ratio %.3f\n' "$name" "$(printf '%s\n' "${ratios[@]}" | median)"
  # For the cases that compare one size with another.
  ours_median=$(printf '%s\n' "${ours_times[@]}" | median)
  reference_median=$(printf '%s\n' "${reference_times[@]}" | median)
}

# time_and_memory COMMAND…: prints "SECONDS PEAK_KIB" of one run.
time_and_memory() {
  local t0 kib
  t0=$(now)
  kib=$(/usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -1)
  echo "$(elapsed "$t0") $kib"
}

if wanted copy8; then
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
  rm -rf "$work/card8" "$work/src" "$work/dst"
fi

if wanted rename10k || wanted scaling; then
  make_files "$work/card10000" 10000 16
fi
if wanted rename10k; then
  echo "== 10000 files of 16 KiB, renaming mode, into a folder holding 10000 numbered files"
  run_case "rename 10000, reference cp+sync" \
    'rm -rf "$work/dst"; make_numbered "$work/dst" 10000' \
    '"$transfer" --rename --pattern "#####" "$work/card10000" "$work/dst"' \
    'cp "$work/card10000"/* "$work/dst"/ && sync'
fi
if wanted scaling; then
  echo "== scaling and memory: 10000 and 20000 files into a folder holding 10000 numbered files (median of 3)"
  make_files "$work/card20000" 20000 16
  for count in 10000 20000; do
    times=() peak=0
    for ((r = 0; r < 3; r++)); do
      rm -rf "$work/dst"; make_numbered "$work/dst" 10000; settle
      read -r seconds kib < <(time_and_memory "$transfer" --rename --pattern "#####" "$work/card$count" "$work/dst")
      times+=("$seconds")
      (( kib > peak )) && peak=$kib
    done
    seconds=$(printf '%s\n' "${times[@]}" | median)
    printf '%d files: %.3fs, peak memory %d KiB\n' "$count" "$seconds" "$peak"
    eval "time_$count=$seconds"
  done
  printf '20000 files / 10000 files: ratio %.3f\n' "$(echo "$time_20000 / $time_10000" | bc -l)"
  rm -rf "$work/card20000" "$work/dst"
fi
rm -rf "$work/card10000"

if ! is_root; then
  echo "(the cases on disks of their own need root: skipped)"
  exit 0
fi

if wanted delete10k; then
  echo "== 10000 files of 16 KiB with delete, card and destination each a fresh ext4 disk"
  make_files "$work/fixture10k" 10000 16
  prepare='fresh_disk card 400; cp -r "$work/fixture10k" "$work/card/src"; fresh_disk disk 400'
  run_case "delete 10000 (verified), reference cp+sync+rm" "$prepare" \
    '"$transfer" --delete "$work/card/src" "$work/disk"' \
    'cp "$work/card/src"/* "$work/disk"/ && sync && rm "$work/card/src"/*'
  if command -v rsync >/dev/null; then
    run_case "delete 10000 (verified), reference rsync --remove-source-files" "$prepare" \
      '"$transfer" --delete "$work/card/src" "$work/disk"' \
      'rsync -r --remove-source-files "$work/card/src/" "$work/disk/"'
  else
    echo "(rsync is not installed: its reference skipped)"
  fi
  rm -rf "$work/fixture10k"
fi

if wanted plain100k; then
  echo "== 10000 and 100000 files of 16 KiB into a fresh ext4 disk"
  make_files "$work/card100k" 100000 16
  mkdir -p "$work/card10k"
  (cd "$work/card100k" && ls | sed -n 1,10000p | xargs ln -t "$work/card10k")
  # Peak memory of every pakuro run, the largest kept.
  measured='/usr/bin/time -f %M -a -o "$work/peak" "$transfer"'
  rm -f "$work/peak"
  run_case "copy 10000, reference cp+sync" 'fresh_disk disk 3000' \
    "$measured"' "$work/card10k" "$work/disk"' \
    'cp -r "$work/card10k"/. "$work/disk"/ && sync'
  ours_10k=$ours_median theirs_10k=$reference_median
  run_case "copy 100000, reference cp+sync" 'fresh_disk disk 3000' \
    "$measured"' "$work/card100k" "$work/disk"' \
    'cp -r "$work/card100k"/. "$work/disk"/ && sync'
  printf '100000 files / 10000 files (median times): pakuro %.2f, cp+sync %.2f; pakuro peak memory %d KiB\n' \
    "$(echo "$ours_median / $ours_10k" | bc -l)" "$(echo "$reference_median / $theirs_10k" | bc -l)" \
    "$(sort -n "$work/peak" | tail -1)"
  rm -rf "$work/card10k"
fi

if wanted rename50k; then
  echo "== 50000 files of 16 KiB, renaming mode, into a fresh ext4 disk"
  [ -d "$work/card100k" ] || make_files "$work/card100k" 50000 16
  mkdir -p "$work/card50k"
  (cd "$work/card100k" && ls | sed -n 1,50000p | xargs ln -t "$work/card50k")
  run_case "rename 50000, reference cp+sync" 'fresh_disk disk 1500' \
    '"$transfer" --rename --pattern "#####" "$work/card50k" "$work/disk"' \
    'cp -r "$work/card50k"/. "$work/disk"/ && sync'
  printf 'numbered files made: %d (of 50000)\n' "$(find "$work/disk" -maxdepth 1 -type f | wc -l)"
  rm -rf "$work/card50k"
fi
rm -rf "$work/card100k"

if wanted fuse; then
  if command -v mount.exfat-fuse >/dev/null && [ -e /dev/fuse ]; then
    echo "== 2000 files of 16 KiB with delete into exFAT through FUSE (each copy flushed on its own)"
    make_files "$work/fixture2k" 2000 16
    prepare='rm -rf "$work/src"; cp -r "$work/fixture2k" "$work/src"; fresh_disk fuse 400 exfat'
    run_case "FUSE delete 2000 (verified), reference cp+sync+rm" "$prepare" \
      '"$transfer" --delete "$work/src" "$work/fuse"' \
      'cp "$work/src"/* "$work/fuse"/ && sync && rm "$work/src"/*'
    run_case "FUSE copy 2000, reference cp+sync" "$prepare" \
      '"$transfer" "$work/src" "$work/fuse"' \
      'cp "$work/src"/* "$work/fuse"/ && sync'
  else
    echo "(exFAT through FUSE is not available: its case skipped)"
  fi
fi

if wanted cardexfat; then
  if command -v mount.exfat-fuse >/dev/null && [ -e /dev/fuse ]; then
    # A card's file system: before each deletion the source is read again
    # (exFAT keeps no inode numbers nor change times to go by).
    echo "== moves from a card on exFAT through FUSE into a fresh ext4 disk, against the same card on ext4"
    make_files "$work/fixture2k" 2000 16
    make_files "$work/fixture8m" 20 8192
    for fixture in fixture2k fixture8m; do
      for fs in ext4 exfat; do
        prepare='fresh_disk card 600 '"$fs"'; cp -r "$work/'"$fixture"'" "$work/card/src"; fresh_disk disk 600'
        run_case "$fixture card on $fs, delete (verified), reference cp+sync+rm" "$prepare" \
          '"$transfer" --delete "$work/card/src" "$work/disk"' \
          'cp "$work/card/src"/* "$work/disk"/ && sync && rm "$work/card/src"/*'
      done
    done
    rm -rf "$work/fixture2k" "$work/fixture8m"
  else
    echo "(exFAT through FUSE is not available: its case skipped)"
  fi
fi

if wanted busy; then
  echo "== moves onto a fresh ext4 disk that another program writes about 200 MB/s to, during both timed runs"
  make_files "$work/fixture10k" 10000 16
  make_files "$work/fixture8m" 100 8192
  for fixture in fixture10k fixture8m; do
    prepare='stop_writer; fresh_disk card 1200; cp -r "$work/'"$fixture"'" "$work/card/src"; fresh_disk disk 2000; start_writer "$work/disk/.other"'
    run_case "$fixture onto a busy disk, delete (verified), reference cp+sync+rm" "$prepare" \
      '"$transfer" --delete "$work/card/src" "$work/disk"' \
      'cp "$work/card/src"/* "$work/disk"/ && sync && rm "$work/card/src"/*'
    stop_writer
  done
  rm -rf "$work/fixture10k" "$work/fixture8m"
fi

if wanted terminal; then
  if command -v script >/dev/null; then
    # Both runs go through script, so that its own start costs the same;
    # only in the first is the standard output a terminal, and the bar drawn.
    echo "== 10000 files of 16 KiB into a fresh ext4 disk, the progress bar on a terminal against no terminal"
    make_files "$work/fixture10k" 10000 16
    run_case "copy 10000 on a terminal, reference the same without one" 'fresh_disk disk 1000' \
      'script -qec "$transfer $work/fixture10k $work/disk" /dev/null >/dev/null' \
      'script -qec "$transfer $work/fixture10k $work/disk >/dev/null 2>&1" /dev/null >/dev/null'
    rm -rf "$work/fixture10k"
  else
    echo "(script is not installed: the terminal case skipped)"
  fi
fi
