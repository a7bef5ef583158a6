#!/usr/bin/env bash
# The program's own import (read and report) followed by a whole-bank sheet, the import
# alone, and the marking of that sheet, timed against `shuf` on the same bank in the same
# run, so that the figures say how far the program is from the cost of reading and
# shuffling the lines at all.
#
#   bash bench/compare_with_shuf.sh [LINES] [BUILD_DIR]
#
# LINES defaults to 1,000,000 (a bank of about 61 MB); BUILD_DIR to build/bench, where
# pipeline_driver is built in Release when it is missing. Every step, shuf's included,
# runs RUNS times (default 3) and the fastest run counts, so that a busy moment of a
# shared machine does not decide the ratio. Beside the seconds from start to end, each
# step's CPU seconds (user and system, both threads) are shown: on a machine that other
# work keeps busy they say more than the clock. Every file lives in a temporary folder
# that is removed at the end. Prints numbers; asserts nothing.
#
# With WARM_MB=n, each run (shuf's too) follows a touch of n MB of fresh memory by
# `pipeline_driver warm-memory`, so that the run's own fresh memory has been in use a
# moment before: on a virtual machine that hands memory free for a few seconds back to
# its host (free page reporting), this gives the figures of a machine that does not.
# Some 1,000 MB cover the largest step of a 1,000,000-line bank.
set -euo pipefail
cd "$(dirname "$0")/.."

lines=${1:-1000000}
build=${2:-build/bench}
runs=${RUNS:-3}
driver="$build/bench/pipeline_driver"

if [ ! -x "$driver" ]; then
  generator=()
  command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
  cmake -S . -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DDRILL_BUILD_APP=OFF \
    -DDRILL_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" --target pipeline_driver -j2 >/dev/null
fi
if [ ! -x /usr/bin/time ]; then
  echo "needs GNU time as /usr/bin/time (Debian package: time)" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bank="$work/bank.txt"
sheet="$work/sheet.txt"
answered="$work/answered.txt"

# Runs a command under GNU time and prints "seconds peak_KB cpu_seconds".
timed_once() {
  /usr/bin/time -f '%e %M %U %S' -o "$work/time" "$@" >"$work/out" 2>"$work/err" || {
    cat "$work/err" >&2
    exit 1
  }
  awk '{ printf "%s %s %.2f\n", $1, $2, $3 + $4 }' "$work/time"
}

# The fastest of $runs runs with its peak, and the least CPU time of them;
# BEFORE_EACH, when set, runs before each.
timed() {
  local best="" cpu="" result
  for ((run = 0; run < runs; run++)); do
    if [ -n "${BEFORE_EACH:-}" ]; then eval "$BEFORE_EACH"; fi
    if [ -n "${WARM_MB:-}" ]; then "$driver" warm-memory "$WARM_MB"; fi
    result=$(timed_once "$@")
    if [ -z "$best" ] || awk -v a="${result%% *}" -v b="${best%% *}" 'BEGIN { exit !(a < b) }'; then
      best=${result% *}
    fi
    if [ -z "$cpu" ] || awk -v a="${result##* }" -v b="$cpu" 'BEGIN { exit !(a < b) }'; then
      cpu=${result##* }
    fi
  done
  echo "$best $cpu"
}

"$driver" make-bank "$lines" "$bank"
bank_bytes=$(stat -c %s "$bank")

result=$(timed shuf -o "$work/shuffled.txt" "$bank")
read -r shuf_s shuf_kb shuf_cpu <<<"$result"
result=$(timed "$driver" generate "$bank" "$sheet")
read -r sheet_s sheet_kb sheet_cpu <<<"$result"
generated=$(cat "$work/out")
result=$(timed "$driver" report "$bank")
read -r report_s report_kb report_cpu <<<"$result"
sheet_bytes=$(stat -c %s "$sheet")
"$driver" answer "$bank" "$sheet" "$work/unmarked.txt"
"$driver" answer "$bank" "$sheet" "$work/unmarked-wrong.txt" mostly-wrong
answered_bytes=$(stat -c %s "$work/unmarked.txt")
wrong_bytes=$(stat -c %s "$work/unmarked-wrong.txt")
# Each run marks the same unmarked sheet: a marked one would be left alone.
result=$(BEFORE_EACH='cp "$work/unmarked.txt" "$answered"' timed "$driver" mark "$bank" "$answered")
read -r mark_s mark_kb mark_cpu <<<"$result"
marked=$(cat "$work/out")
# The same with three answers in four wrong: a review header of three quarters of the
# questions.
result=$(BEFORE_EACH='cp "$work/unmarked-wrong.txt" "$answered"' timed "$driver" mark "$bank" "$answered")
read -r wrong_s wrong_kb wrong_cpu <<<"$result"
marked_wrong=$(cat "$work/out")

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }

echo "bank: $lines lines, $bank_bytes bytes"
echo "sheet: $sheet_bytes bytes, $generated; answered sheet marked: $marked;" \
  "mostly wrong: $marked_wrong"
[ -n "${WARM_MB:-}" ] && echo "each run after $WARM_MB MB of fresh memory touched"
echo "best of $runs runs           seconds  peak KB  CPU seconds"
printf 'shuf                      %7s  %7s  %7s\n' "$shuf_s" "$shuf_kb" "$shuf_cpu"
printf 'import, whole-bank sheet  %7s  %7s  %7s\n' "$sheet_s" "$sheet_kb" "$sheet_cpu"
printf 'import alone              %7s  %7s  %7s\n' "$report_s" "$report_kb" "$report_cpu"
printf 'marking                   %7s  %7s  %7s\n' "$mark_s" "$mark_kb" "$mark_cpu"
printf 'marking, mostly wrong     %7s  %7s  %7s\n' "$wrong_s" "$wrong_kb" "$wrong_cpu"
echo "import+sheet time / shuf time:            $(ratio "$sheet_s" "$shuf_s")" \
  "(CPU time: $(ratio "$sheet_cpu" "$shuf_cpu"))"
echo "import+sheet peak / bank size:            $(ratio "$((sheet_kb * 1024))" "$bank_bytes")"
echo "marking time / shuf time:                 $(ratio "$mark_s" "$shuf_s")" \
  "(CPU time: $(ratio "$mark_cpu" "$shuf_cpu"))"
echo "marking peak / (bank + sheet size):       $(ratio "$((mark_kb * 1024))" "$((bank_bytes + answered_bytes))")"
echo "mostly wrong: marking time / shuf time:   $(ratio "$wrong_s" "$shuf_s")" \
  "(CPU time: $(ratio "$wrong_cpu" "$shuf_cpu"))"
echo "mostly wrong: peak / (bank + sheet size): $(ratio "$((wrong_kb * 1024))" "$((bank_bytes + wrong_bytes))")"
