# What the whole-program tests share (tests/e2e/whole_program.sh for the Qt window,
# tests/win/whole_program_wine.sh for the Windows window under Wine): the tools they need,
# a scratch folder, failing and waiting, the main window and its controls, what the program
# opened, and sheets checked against their bank. Source it; it sources x_session.sh and
# x_driving.sh, defines functions and the variables they set, and runs nothing by itself.
#
# The caller sets caption, wait_limit (seconds for any one observable effect) and
# artifacts (the folder for screenshots and what a failure leaves), may set poll_pause
# (seconds between two looks, 0.1 unless set), and defines opened_paths (the paths handed
# to the opener, in the order the program asked, one per line), stop_program (ends the
# program and whatever it started) and keep_artifacts (after a failure, copies what is
# worth a look into ARTIFACTS/scratch).
#
#   require_tools            exit 77 (skipped) without Xvfb or xdotool, 1 without the others
#   make_scratch PREFIX      a fresh plain-ASCII folder in scratch, with opened_log and
#                            program_log in it
#   start_screen             the virtual screen and its window manager, ended on exit
#   fail MESSAGE...          prints FAIL and the message and ends the test
#   poll WHAT COMMAND...     runs COMMAND until it succeeds, for at most wait_limit seconds,
#                            and only while the program (program_pid, once set) runs
#   find_main                true when the main window is shown; its id goes to main
#   click CONTROL            clicks the middle of CONTROL in the main window
#   opened_at_least N        true once the program has asked to open N documents
#   expect_opened PATH...    the program has opened exactly these, in this order
#   gbk TEXT                 TEXT in code page 936
#   load_bank FILE           the bank's lines by their question, in bank_line
#   read_sheet FILE BLOCKS   the sheet's lines into sheet_lines, checked for their form
#   check_block N Q O        question N's two lines against its bank line; right_letter
#   expect_marked FILE EXP   FILE holds exactly the bytes of the file EXP
#   print_logs               the program's output and what it opened, after a failure
#   close_and_pass           closes the main window, expects status 0, prints PASS

source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"

require_tools() {
  local tool
  for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIP: $tool is not installed"
      exit 77
    fi
  done
  for tool in openbox xclip xprop import iconv cmp; do
    command -v "$tool" >/dev/null 2>&1 || { echo "FAIL: $tool is not installed"; exit 1; }
  done
}

# Paths are typed or pasted into the file dialogs, which is reliable for ASCII only.
scratch=""
opened_log=""
program_log=""
make_scratch() {
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
  [[ $scratch =~ ^[[:alnum:]/._-]+$ ]] || { echo "FAIL: scratch folder $scratch is not plain ASCII"; exit 1; }
  opened_log=$scratch/opened.log
  program_log=$scratch/program.log
  : >"$opened_log"
}

fail() {
  echo "FAIL: $*"
  exit 1
}

# On exit: the program, then the screen and whatever used it end; after a failure what is
# worth a look is kept and the logs are shown; the scratch folder goes.
end_session() {
  stop_program
  x_stop
  wait 2>/dev/null
  if [ "$passed" -ne 1 ]; then
    rm -rf "$artifacts/scratch"
    keep_artifacts
    print_logs
  fi
  rm -rf "$scratch"
}

start_screen() {
  trap end_session EXIT
  trap 'exit 1' INT TERM
  x_start_screen "$scratch" || fail "no virtual screen"
  x_start_window_manager "$scratch" || fail "no window manager"
}

program_pid=""
program_running() { [ -n "$program_pid" ] && kill -0 "$program_pid" 2>/dev/null; }

poll() {
  local what=$1
  shift
  local deadline=$((SECONDS + wait_limit))
  until "$@"; do
    [ -z "$program_pid" ] || program_running || fail "the program ended while waiting for $what"
    ((SECONDS < deadline)) || fail "no $what within ${wait_limit}s"
    sleep "${poll_pause:-0.1}"
  done
}

main=""
find_main() {
  main=$(xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null | head -n1)
  [ -n "$main" ]
}

# Control places and sizes in the window's client area: x y width height (the control
# table, core/window_layout.cpp).
declare -A control=(
  [提示编辑框]="94 1 82 24"
  [导入题目]="177 1 110 24"
  [生成数编辑框]="341 1 30 24"
  [抽提数编辑框]="341 30 30 24"
  [生成习题]="292 59 80 24"
  [样本编辑框]="1 88 370 50"
  [核对答案]="282 142 90 24"
  [导入名单]="1 171 110 24"
  [打印]="113 171 80 24"
)

# Clicks the middle of a control. "mousemove --window" takes client coordinates
# ("getwindowgeometry" gives a position off by the window manager's frame). No --sync:
# it waits some 15 s when the pointer is already there, and the click follows the move
# in the server's queue anyway.
click() {
  local x y w h
  read -r x y w h <<<"${control[$1]}"
  xdotool mousemove --window "$main" $((x + w / 2)) $((y + h / 2)) click 1
}

source "$(dirname "${BASH_SOURCE[0]}")/x_driving.sh"

opened_count() { wc -l <"$opened_log"; }
opened_at_least() { [ "$(opened_count)" -ge "$1" ]; }

expect_opened() {
  local expected
  expected=$(printf '%s\n' "$@")
  [ "$(opened_paths)" == "$expected" ] ||
    fail "opened:"$'\n'"$(opened_paths)"$'\n'"expected:"$'\n'"$expected"
}

gbk() { printf %s "$1" | iconv -f UTF-8 -t GBK; }

# fields: a bank line split at "//"; an empty piece after the last separator is no field.
fields=()
split_fields() {
  local rest=$1
  fields=()
  while [[ $rest == *//* ]]; do
    fields+=("${rest%%//*}")
    rest=${rest#*//}
  done
  [ -n "$rest" ] && fields+=("$rest")
}

# Bank lines by their question.
declare -A bank_line=()
load_bank() {
  local line
  while IFS= read -r line || [ -n "$line" ]; do
    line=${line%$'\r'}
    split_fields "$line"
    [ ${#fields[@]} -gt 0 ] && bank_line[${fields[0]}]=$line
  done <"$1"
}

sheet_lines=()
# read_sheet FILE BLOCKS: the file's lines without their CR LF into sheet_lines, after
# checking that it is exactly BLOCKS pairs of CR LF lines and nothing else.
read_sheet() {
  local file=$1 blocks=$2 raw line
  [ -f "$file" ] || fail "no sheet $file"
  mapfile -t raw <"$file"
  [ ${#raw[@]} -eq $((2 * blocks)) ] || fail "$file has ${#raw[@]} lines, not $((2 * blocks))"
  sheet_lines=()
  for line in "${raw[@]}"; do
    [[ $line == *$'\r' ]] || fail "$file: a line does not end in CR LF"
    sheet_lines+=("${line%$'\r'}")
  done
  printf '%s\r\n' "${sheet_lines[@]}" | cmp -s - "$file" || fail "$file: stray bytes around its lines"
}

# check_block NUMBER QUESTION_LINE OPTION_LINE: the block is NUMBER ":" the question of a
# bank line (from load_bank) "()", then that line's four answers, each once, under A: to
# D:, each followed by two blanks. Leaves the label of the correct answer in right_letter.
right_letter=""
check_block() {
  local number=$1 question_line=$2 option_line=$3
  [[ $question_line == "$number:"*"()" ]] || fail "question $number: bad question line"
  local question=${question_line#"$number:"}
  question=${question%"()"}
  [ -n "${bank_line[$question]+set}" ] || fail "question $number is not in the bank"
  split_fields "${bank_line[$question]}"
  local -a answers=("${fields[@]:1:4}")
  local rest=$option_line label i found
  right_letter=""
  for label in A B C D; do
    found=""
    for i in "${!answers[@]}"; do
      if [[ $rest == "$label:${answers[i]}  "* ]]; then
        found=$i
        break
      fi
    done
    [ -n "$found" ] || fail "question $number: no answer of the bank line under $label:"
    [ "${answers[found]}" == "${fields[1]}" ] && right_letter=$label
    rest=${rest#"$label:${answers[found]}  "}
    unset 'answers[found]'
  done
  [ -z "$rest" ] || fail "question $number: more than four options"
}

# expect_marked FILE EXPECTED: FILE holds exactly the bytes of EXPECTED.
expect_marked() {
  cmp -s "$1" "$2" ||
    fail "$1 differs; its header: $(head -n2 "$1" | iconv -f GBK -t UTF-8)"$'\n'"expected: $(head -n2 "$2" | iconv -f GBK -t UTF-8)"
}

print_logs() {
  echo "--- program output ---"
  cat "$program_log" 2>/dev/null
  echo "--- opened ---"
  cat "$opened_log" 2>/dev/null
}

# 1 once the whole test has passed.
passed=0
close_and_pass() {
  x_close_window "$main" "$program_pid" "$wait_limit" || fail "the program did not end after its window was closed"
  local status
  wait "$program_pid"
  status=$?
  program_pid=""
  [ "$status" -eq 0 ] || fail "exit status $status"
  passed=1
  echo "PASS"
}
