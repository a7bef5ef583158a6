#!/usr/bin/env bash
# A live class of drillsheets-cli.exe under Wine, reached from Linux on 127.0.0.1: two
# pupils enter, one reloads, a forged and a second hand-in are refused, both hand in,
# Ctrl-C (SIGINT) ends the class, and the sheets and summaries are on disk.
#
# Usage: live_class_wine.sh WINE_RUN PREFIX drillsheets-cli.exe
set -euo pipefail

wine_run=$1
prefix=$2
program=$3
port=28400
work=$(mktemp -d)
server=
cleanup() {
  [ -n "$server" ] && kill -TERM "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "live_class_wine: $*" >&2
  exit 1
}

printf '3+4=//7//6//8//9\r\n2*3=//6//9//5//8\r\n' > "$work/bank.txt"
cd "$work"
bash "$wine_run" "$prefix" "$program" serve bank.txt --listen 127.0.0.1 --port $port \
  --out "Z:$work/class" --questions 2 --seed 5 > out.txt 2> err.txt &
server=$!

base=http://127.0.0.1:$port
ask() { curl -s -m 10 "$@"; }
for _ in $(seq 1 120); do
  ask -o /dev/null "$base/" && break
  sleep 0.5
done
ask -o /dev/null "$base/" || fail "the class never answered: $(cat err.txt)"

sheet_id() { ask -b "$1" "$base/sheet" | grep -o 'name="sheet" value="[0-9a-f]*' | cut -d'"' -f4; }
status_of() { ask -o /dev/null -w '%{http_code}' "$@"; }

[ "$(status_of -c ming -b ming --data-urlencode 'name=小明' "$base/enter")" = 303 ] || fail "小明 not let in"
[ "$(status_of -c hong -b hong --data-urlencode 'name=小红' --data-urlencode 'number=7' "$base/enter")" = 303 ] ||
  fail "小红 not let in"
ming=$(sheet_id ming)
hong=$(sheet_id hong)
[ -n "$ming" ] && [ "$ming" = "$(sheet_id ming)" ] || fail "a reload gave another sheet"
[ "$(status_of -b ming -d "sheet=$hong&q1=1" "$base/hand-in")" = 403 ] || fail "another pupil's sheet taken"
[ "$(status_of -b ming -d "sheet=$ming&q1=1&q2=2" "$base/hand-in")" = 303 ] || fail "小明's hand-in"
[ "$(status_of -b ming -d "sheet=$ming&q1=2" "$base/hand-in")" = 409 ] || fail "a second hand-in taken"
[ "$(status_of -b hong -d "sheet=$hong&q2=3" "$base/hand-in")" = 303 ] || fail "小红's hand-in"
[ "$(status_of "$base/bank.txt")" = 404 ] || fail "a file was served"

kill -INT "$server"
for _ in $(seq 1 60); do
  kill -0 "$server" 2>/dev/null || break
  sleep 0.5
done
kill -0 "$server" 2>/dev/null && fail "Ctrl-C did not end the class"
wait "$server" || fail "the class ended with a failure: $(cat err.txt)"
server=

for sheet in "打乱的习题[小明].txt" "打乱的习题[7-小红].txt"; do
  [ -f "class/$sheet" ] || fail "$sheet missing"
  # Marked as 核对答案 marks it: the review header first, in the sheet's code page 936.
  head -c 6 "class/$sheet" | iconv -f GBK -t UTF-8 | grep -q '^已批阅' || fail "$sheet not marked"
done
pupils=$(ls class/批阅汇总-*-学生.csv) || fail "no per-pupil summary"
grep -q '小明' "$pupils" && grep -q '小红' "$pupils" || fail "the summary misses a pupil"
grep -q '课堂练习已结束,交卷2人' out.txt || fail "no end line: $(cat out.txt)"
echo "live_class_wine: passed"
