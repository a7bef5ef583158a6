#!/usr/bin/env bash
# The clicks of the Qt window on a large bank, timed as a teacher meets them: 导入题目
# (from the key that confirms the file dialog), then 生成习题 with the draw count the
# import leaves (from the release of its button, into a folder without an earlier
# sheet), then 核对答案 on that sheet answered mostly right and again answered
# mostly wrong (each from the key that confirms its second dialog), each until the
# program's CPU time stops growing, with the program's peak memory over what it held
# before the click. Runs the program on a virtual screen of its own, with a stand-in
# opener, and times `shuf` on the same bank (best of 3) after each session. Prints
# numbers; asserts nothing about them.
#
#   bash bench/time_window.sh PROGRAM [BANK]
#   RUNS=3 bash bench/time_window.sh PROGRAM [BANK]   # fastest of three sessions
#
# PROGRAM is a built drillsheets (scripts/run.sh builds build/release/app/drillsheets);
# BANK defaults to a 1,000,000-line bank made by pipeline_driver: the one beside PROGRAM
# in its build folder (BUILD/bench/pipeline_driver) when there is one, else build/bench's,
# built in Release when missing. A click counts as done once the CPU time has not grown
# for 0.3 s; the time is taken at its last growth, so it is good to a tick of the CPU
# clock (10 ms). Memory is the peak resident size (VmHWM), set back to the resident size
# before each timed step (/proc/PID/clear_refs), less the idle window's resident size.
#
# With WARM_MB=n, each timed click (and each run of shuf) follows a touch of n MB of fresh
# memory by `pipeline_driver warm-memory`, as in compare_with_shuf.sh: the figures of a
# machine that does not hand free memory back to a host.
set -uo pipefail
cd "$(dirname "$0")/.."

program=$(realpath "$1")
runs=${RUNS:-1}
work=$(mktemp -d)
source tests/support/x_session.sh
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  x_stop
  rm -rf "$work"
}
trap cleanup EXIT

driver=$(dirname "$program")/../bench/pipeline_driver
[ -x "$driver" ] || driver=build/bench/bench/pipeline_driver
if [ ! -x "$driver" ]; then
  cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DDRILL_BUILD_APP=OFF \
    -DDRILL_BUILD_TESTS=OFF >/dev/null
  cmake --build build/bench --target pipeline_driver -j2 >/dev/null
fi
if [ -n "${2:-}" ]; then
  cp "$2" "$work/bank.txt"
else
  "$driver" make-bank 1000000 "$work/bank.txt"
fi

x_start_screen "$work" && x_start_window_manager "$work" || exit 1
mkdir -p "$work/bin" "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"

# The id of the first visible window whose title matches PATTERN, waited for up to 10 s;
# the run ends when none comes.
await_window() {
  local id=""
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)
    [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || { echo "no window titled $1" >&2; exit 1; }
  echo "$id"
}
# The timing loop starts no process, not even a subshell: on a two-core machine, a
# `sleep` and a `$(...)` a hundred times a second took 40 % of the core the program's
# second thread runs on.
exec {nap}<> <(:)
pause() { read -r -t 0.01 -u "$nap" || true; }
# The program's CPU time in ticks, into `ticks`.
read_ticks() {
  local fields
  read -r -a fields <"/proc/$program_pid/stat"
  ticks=$((fields[13] + fields[14]))
}
# Seconds from START until the CPU time last grew, once it has been still for 0.3 s.
settled_after() {
  local start=$1 last quiet=0 changed=$EPOCHREALTIME ticks
  read_ticks
  last=$ticks
  while ((quiet < 30)); do
    pause
    read_ticks
    if [ "$ticks" != "$last" ]; then
      last=$ticks quiet=0 changed=$EPOCHREALTIME
    else
      quiet=$((quiet + 1))
    fi
  done
  awk -v a="$changed" -v b="$start" 'BEGIN { printf "%.2f", a - b }'
}
# The program's peak resident size is set back to its resident size now.
reset_peak() { echo 5 >"/proc/$program_pid/clear_refs"; }
# A size in KB from the program's /proc status (VmRSS, VmHWM).
status_kb() {
  local name value _
  while read -r name value _; do
    [ "$name" = "$1:" ] && { echo "$value"; return; }
  done <"/proc/$program_pid/status"
}
# With WARM_MB set, n MB of fresh memory touched and given back just before a timed step.
warm_memory() { if [ -n "${WARM_MB:-}" ]; then "$driver" warm-memory "$WARM_MB"; fi; }
# Client-area centres of the two buttons.
click() { xdotool mousemove --window "$main" "$1" "$2" click 1; }

# Types FILE into the file dialog that is open, short of confirming it; gives the
# dialog's id.
fill_dialog() {
  local dialog
  dialog=$(await_window '^(打开|Open)$') || exit 1
  xdotool windowactivate --sync "$dialog"
  xdotool key ctrl+a
  xdotool type -- "$1"
  sleep 0.5
  echo "$dialog"
}

# 核对答案 on the answered sheet ANSWERED against the bank as the key: the seconds from the
# confirming of the second dialog, the sheet's, until the click is done, the peak
# resident KB meanwhile and the resident KB just before.
time_marking() {
  local unmarked key_dialog start
  unmarked=$(stat -c %s "$1")
  click 327 154  # 核对答案
  key_dialog=$(fill_dialog "$work/bank.txt") || return 1
  xdotool key Return
  while xdotool search --onlyvisible --name '^(打开|Open)$' 2>/dev/null | grep -qx "$key_dialog"; do
    sleep 0.1
  done
  fill_dialog "$1" >/dev/null || return 1
  local before
  warm_memory
  before=$(status_kb VmRSS)
  reset_peak
  start=$EPOCHREALTIME
  xdotool key Return
  echo "$(settled_after "$start") $(status_kb VmHWM) $before"
  (($(stat -c %s "$1") > unmarked)) || { echo "the sheet was not marked" >&2; return 1; }
}

# One session: the program started afresh, its four clicks timed into import_s, sheet_s,
# mark_s and wrong_s, the peaks over the idle window into sheet_kb (import and sheet),
# mark_kb and wrong_kb, the program stopped; then `shuf`, best of 3, into shuf_s.
time_session() {
  # Each session's 生成习题 writes into a folder without an earlier sheet, as the first
  # does: over an earlier sheet the click first looks at it for a pupil's work.
  rm -f "$work"/*'[1].txt' "$work"/*.html
  (cd "$work" && exec env -i "PATH=$work/bin:/usr/bin:/bin" "DISPLAY=$DISPLAY" \
    "HOME=$work/home" LANG=C.UTF-8 "XDG_RUNTIME_DIR=$work/runtime" "$program") \
    >"$work/program.log" 2>&1 &
  program_pid=$!
  main=$(await_window '^生成打乱习题') || exit 1
  sleep 1
  local idle_kb
  idle_kb=$(status_kb VmRSS)

  click 232 13  # 导入题目
  fill_dialog "$work/bank.txt" >/dev/null || exit 1
  warm_memory
  reset_peak
  local start=$EPOCHREALTIME
  xdotool key Return
  import_s=$(settled_after "$start")
  # The button is pressed before the timing starts and released to start it (it acts
  # on the release): a run of `xdotool click` takes some 0.1 s of its own, the release
  # alone 0.02 s, as the Return that starts the other clicks does.
  xdotool mousemove --sync --window "$main" 332 71 mousedown 1  # 生成习题
  warm_memory
  start=$EPOCHREALTIME
  xdotool mouseup 1
  sheet_s=$(settled_after "$start")
  sheet_kb=$(($(status_kb VmHWM) - idle_kb))
  local sheet
  sheet=$(ls "$work"/*'[1].txt' 2>/dev/null | head -n1)
  [ -n "$sheet" ] || { echo "no sheet was written" >&2; exit 1; }

  # 核对答案 on that sheet answered four in five right, then on a copy answered three in
  # four wrong (a review header of three quarters of the questions).
  "$driver" answer "$work/bank.txt" "$sheet" "$work/answered.txt"
  "$driver" answer "$work/bank.txt" "$sheet" "$work/answered-wrong.txt" mostly-wrong
  answered_bytes=$(stat -c %s "$work/answered.txt")
  wrong_bytes=$(stat -c %s "$work/answered-wrong.txt")
  local result
  result=$(time_marking "$work/answered.txt") || exit 1
  read -r mark_s mark_kb mark_held_kb <<<"$result"
  mark_kb=$((mark_kb - idle_kb)) mark_held_kb=$((mark_held_kb - idle_kb))
  result=$(time_marking "$work/answered-wrong.txt") || exit 1
  read -r wrong_s wrong_kb wrong_held_kb <<<"$result"
  wrong_kb=$((wrong_kb - idle_kb)) wrong_held_kb=$((wrong_held_kb - idle_kb))

  kill "$program_pid" 2>/dev/null
  wait "$program_pid" 2>/dev/null
  program_pid=""

  shuf_s=""
  for _ in 1 2 3; do
    warm_memory
    /usr/bin/time -f %e -o "$work/time" shuf -o "$work/shuffled.txt" "$work/bank.txt"
    local run
    run=$(cat "$work/time")
    if [ -z "$shuf_s" ] || less_than "$run" "$shuf_s"; then shuf_s=$run; fi
  done
}
less_than() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }

# Every step's fastest run counts, shuf's included, so that a busy moment of a shared
# machine does not decide the ratios; of the peaks, the lowest.
best_import="" best_sheet="" best_mark="" best_wrong="" best_shuf=""
least_sheet_kb="" least_mark_kb="" least_wrong_kb=""
for run in $(seq "$runs"); do
  time_session
  echo "run $run: 导入题目 $import_s s, 生成习题 $sheet_s s, 核对答案 $mark_s s," \
    "mostly wrong $wrong_s s, shuf $shuf_s s; peaks over the idle window: import and" \
    "sheet $sheet_kb KB, 核对答案 $mark_kb KB, mostly wrong $wrong_kb KB (held before" \
    "them: $mark_held_kb KB, $wrong_held_kb KB)"
  if [ -z "$least_sheet_kb" ] || ((sheet_kb < least_sheet_kb)); then least_sheet_kb=$sheet_kb; fi
  if [ -z "$least_mark_kb" ] || ((mark_kb < least_mark_kb)); then least_mark_kb=$mark_kb; fi
  if [ -z "$least_wrong_kb" ] || ((wrong_kb < least_wrong_kb)); then least_wrong_kb=$wrong_kb; fi
  if [ -z "$best_import" ] || less_than "$import_s" "$best_import"; then best_import=$import_s; fi
  if [ -z "$best_sheet" ] || less_than "$sheet_s" "$best_sheet"; then best_sheet=$sheet_s; fi
  if [ -z "$best_mark" ] || less_than "$mark_s" "$best_mark"; then best_mark=$mark_s; fi
  if [ -z "$best_wrong" ] || less_than "$wrong_s" "$best_wrong"; then best_wrong=$wrong_s; fi
  if [ -z "$best_shuf" ] || less_than "$shuf_s" "$best_shuf"; then best_shuf=$shuf_s; fi
done

bank_bytes=$(stat -c %s "$work/bank.txt")
echo "bank: $(wc -l <"$work/bank.txt") lines, $bank_bytes bytes; answered sheets:" \
  "$answered_bytes and $wrong_bytes bytes"
[ -n "${WARM_MB:-}" ] && echo "each click after $WARM_MB MB of fresh memory touched"
echo "fastest of $runs runs:"
echo "导入题目 click:  $best_import s"
echo "生成习题 click:  $best_sheet s"
echo "核对答案 click:  $best_mark s"
echo "核对答案, mostly wrong: $best_wrong s"
echo "shuf:           $best_shuf s"
awk -v a="$best_import" -v b="$best_sheet" -v m="$best_mark" -v w="$best_wrong" -v s="$best_shuf" \
  'BEGIN { printf "import and sheet clicks / shuf: %.2f\nmarking click / shuf: %.2f\nmostly wrong marking click / shuf: %.2f\n", (a + b) / s, m / s, w / s }'
echo "lowest peaks over the idle window: import and sheet $least_sheet_kb KB," \
  "核对答案 $least_mark_kb KB, mostly wrong $least_wrong_kb KB"
awk -v b="$bank_bytes" -v a="$answered_bytes" -v w="$wrong_bytes" -v s="$least_sheet_kb" \
  -v m="$least_mark_kb" -v x="$least_wrong_kb" 'BEGIN {
    printf "import and sheet peak / bank: %.2f\n", s * 1024 / b
    printf "marking peak / (bank + sheet): %.2f\n", m * 1024 / (b + a)
    printf "mostly wrong marking peak / (bank + sheet): %.2f\n", x * 1024 / (b + w) }'
