#!/usr/bin/env bash
# The whole program in a real window, used as a teacher uses it. drillsheets runs on its
# own virtual X screen under a window manager; xdotool clicks its controls at their
# places and answers its dialogs and message boxes from the keyboard; a stand-in
# xdg-open records every document the program asks to open. Checked on disk and on the
# clipboard:
#   1. 导入题目 cancelled (the built-in bank, its import report in the output box), 2
#      sheets of 10 questions, 生成习题: both sheets in the folder the program started
#      in, in the sheet format, opened in order.
#   2. Sheet 1 answered by a pupil (right, wrong, lower-case, full-width, empty) and
#      marked with a copy of the built-in bank as key: the review header in front of
#      the answered sheet, byte for byte, the sheet opened and its score in the status
#      box.
#   3. The same sheet marked again: the file unchanged, "此文件已阅" in the status box.
#   4. Three new sheets (the run asks before replacing the answered sheet 1, and is
#      answered 是) answered (blanks around letters among them) and picked at once
#      in the sheet dialog, with a reviewed sheet: each marked with its exact header, the
#      reviewed one unchanged, no sheet opened but the class report, the summaries and
#      the workbook beside it, "已批阅3份" in the status box.
#   5. A bank with a line of too few answers: its report in the output box, the error
#      box with its title, the line on the clipboard, and the sheet (beside that bank,
#      the folder of the last pick) holding only the good line.
#   6. A paper class: 导入名单 with a list of 40 pupils (two share a name), 生成习题 with
#      the built-in bank: 40 named sheets in list order whatever 生成数 says, the print
#      file named in the output box, 打印 opens it; 37 of the sheets answered right and
#      marked at once: the per-pupil summary in list order, the other 3 as 未交.
# Screenshots go to ARTIFACT_DIR.
#
# Usage: whole_program.sh PROGRAM ARTIFACT_DIR BUILT_IN_BANK
#   BUILT_IN_BANK: the code page 936 bytes of the bank compiled into PROGRAM.
# Exit 77 (skipped) when Xvfb or xdotool is missing; any other missing tool is a failure.
set -uo pipefail
# Sheets and banks are code page 936 bytes: every string operation here works on bytes.
export LC_ALL=C
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_program.sh"

caption='生成打乱习题,自动判断核对习题对错。'
# Qt's file dialog, titled in Chinese when Qt's translations are installed.
file_dialog='^(打开|Open)$'
too_few_title='发现错误,分割后答案不足生成.'
wait_limit=20  # seconds for any one observable effect

require_tools

program=$(realpath "$1")
artifacts=$2
built_in_bank=$(realpath "$3")
mkdir -p "$artifacts"
make_scratch drill-e2e
mkdir -p "$scratch/bin" "$scratch/home" "$scratch/runtime" "$scratch/more"
chmod 700 "$scratch/runtime"

stop_program() { [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null; }
# Everything the program wrote, for a look at what went wrong.
keep_artifacts() { cp -r "$scratch" "$artifacts/scratch" 2>/dev/null; }

# --- The screen and the program ---

source "$(dirname "${BASH_SOURCE[0]}")/../support/qt_program.sh"
start_qt_program

# --- The pupil's part ---

letters=ABCD
# Ａ to Ｄ and the full-width blank in code page 936.
full_width=($'\xa3\xc1' $'\xa3\xc2' $'\xa3\xc3' $'\xa3\xc4')
full_width_blank=$'\xa1\xa1'

# answer_sheet FILE KIND...: the pupil writes an answer into question n of FILE (a sheet
# of as many questions as KINDs, straight from the generator) as KIND n says: the right
# letter, a wrong one, either in lower case or full width, with blanks around it, blanks
# inside, or nothing. Writes the answered file, and leaves the review header the marking
# must put in front of it in expected_header and the number of right answers in
# right_count.
expected_header=""
right_count=0
answer_sheet() {
  local file=$1
  shift
  local -a kinds=("$@")
  local blocks=${#kinds[@]} n question_line right index wrong number written
  local your_answers="" right_answers=""
  local -a answered=()
  read_sheet "$file" "$blocks"
  right_count=0
  for n in $(seq "$blocks"); do
    question_line=${sheet_lines[2 * n - 2]}
    check_block "$n" "$question_line" "${sheet_lines[2 * n - 1]}"
    right=$right_letter
    index=${letters%%"$right"*}
    index=${#index}
    wrong=${letters:$(((index + 1) % 4)):1}
    # The number as printed in front of the question's colon.
    number=${question_line%%:*}
    case ${kinds[n - 1]} in
      right) written=$right ;;
      wrong) written=$wrong ;;
      lower-right) written=${right,,} ;;
      lower-wrong) written=${wrong,,} ;;
      full-width-right) written=${full_width[index]} ;;
      full-width-wrong) written=${full_width[(index + 1) % 4]} ;;
      blanks-around-right) written=" $right	" ;;
      full-width-blanks-right) written="$full_width_blank$right$full_width_blank" ;;
      blanks-inside) written=" $wrong $right " ;;
      blanks-only) written="  " ;;
      empty) written="" ;;
      *) fail "unknown answer kind ${kinds[n - 1]}" ;;
    esac
    case ${kinds[n - 1]} in
      *-right | right) ((right_count++)) ;;
      *wrong)
        your_answers+="$number:$wrong,"
        right_answers+="$number:$right,"
        ;;
      blanks-inside)
        your_answers+="$number:$wrong $right,"
        right_answers+="$number:$right,"
        ;;
      empty | blanks-only)
        your_answers+="$number:,"
        right_answers+="$number:$right,"
        ;;
    esac
    answered+=("${question_line%"()"}($written)" "${sheet_lines[2 * n - 1]}")
  done
  printf '%s\r\n' "${answered[@]}" >"$file"
  if [ -z "$your_answers" ]; then
    expected_header=$(gbk '已批阅,你的答案全部正确！')$'\r\n'
  else
    expected_header=$(gbk '已批阅,你的答案:')"$your_answers"$'\r\n'$(gbk '已批阅,正确答案:')"$right_answers"$'\r\n'
  fi
}

# === 1. The built-in bank, two sheets of ten questions ===
load_bank "$built_in_bank"
click 导入题目
cancel_dialog
# The import report: the built-in bank has nothing to mend.
copy_box_text 样本编辑框
bank_lines=$(grep -c '' "$built_in_bank")
[ "$box_text" == "题库共${bank_lines}题,未发现问题." ] || fail "output box shows \"$box_text\""
set_box 生成数编辑框 2
set_box 抽提数编辑框 10
click 生成习题
poll "two sheets opened" opened_at_least 2

sheet1="$scratch/打乱的习题[1].txt"
sheet2="$scratch/打乱的习题[2].txt"
declare -A on_sheet=()
for sheet in "$sheet1" "$sheet2"; do
  read_sheet "$sheet" 10
  on_sheet=()
  for n in $(seq 10); do
    check_block "$n" "${sheet_lines[2 * n - 2]}" "${sheet_lines[2 * n - 1]}"
    [ -z "${on_sheet[${sheet_lines[2 * n - 2]#*:}]+set}" ] || fail "$sheet: question $n repeats"
    on_sheet[${sheet_lines[2 * n - 2]#*:}]=1
  done
done
expect_opened "$sheet1" "$sheet2"
echo "1. import report \"$box_text\"; two sheets of ten questions written and opened in order"

# === 2. A pupil answers sheet 1; it is marked with the built-in bank as key ===
answer_sheet "$sheet1" right wrong lower-right full-width-wrong right lower-wrong \
  full-width-right empty right wrong
cp "$sheet1" "$scratch/answered.txt"
{
  printf %s "$expected_header"
  cat "$scratch/answered.txt"
} >"$scratch/expected_marked.txt"

cp "$built_in_bank" "$scratch/key.txt"
click 核对答案
pick_file "$scratch/key.txt"
pick_file "$sheet1"
poll "marked sheet opened" opened_at_least 3
expect_marked "$sheet1" "$scratch/expected_marked.txt"
expect_opened "$sheet1" "$sheet2" "$sheet1"
copy_box_text 提示编辑框
[ "$box_text" == "得分$right_count/10" ] || fail "status box shows \"$box_text\", not 得分$right_count/10"
echo "2. sheet marked, status \"$box_text\": $(head -n2 "$sheet1" | iconv -f GBK -t UTF-8 | tr -d '\r' | tr '\n' ' ')"

# === 3. Marking it again leaves it alone ===
click 核对答案
pick_file "$scratch/key.txt"
pick_file "$sheet1"
poll "reviewed sheet opened" opened_at_least 4
expect_marked "$sheet1" "$scratch/expected_marked.txt"
expect_opened "$sheet1" "$sheet2" "$sheet1" "$sheet1"
import -window "$main" "$artifacts/main_window.png" || fail "screenshot failed"
copy_box_text 提示编辑框
[ "$box_text" == '此文件已阅' ] || fail "status box shows \"$box_text\""
echo "3. marked again: unchanged, status \"$box_text\""

# === 4. Three sheets and a reviewed one picked at once ===
# The last pick was sheet 1, so the new sheets land beside it, replacing sheet 1 and 2.
# Sheet 1 holds the pupil's marked answers: the run asks once, and 是 (Return, the
# default button) replaces it.
cp "$sheet1" "$scratch/reviewed.txt"
set_box 生成数编辑框 3
set_box 抽提数编辑框 5
click 生成习题
await_window '^生成习题$'
replace_box=$window_id
import -window root "$artifacts/replace_answered_sheet.png" || fail "screenshot failed"
xdotool key Return
poll "replace box closed" window_gone '^生成习题$' "$replace_box"
poll "three sheets opened" opened_at_least 7
class_kinds=(
  "right blanks-around-right full-width-blanks-right lower-right full-width-right"
  "wrong blanks-only blanks-inside right empty"
  "lower-wrong full-width-wrong right wrong blanks-around-right"
)
for k in 1 2 3; do
  sheet="$scratch/打乱的习题[$k].txt"
  # shellcheck disable=SC2086  # the kinds are words
  answer_sheet "$sheet" ${class_kinds[k - 1]}
  {
    printf %s "$expected_header"
    cat "$sheet"
  } >"$scratch/expected_class_$k.txt"
done
cp "$scratch/reviewed.txt" "$scratch/expected_reviewed.txt"

click 核对答案
pick_file "$scratch/key.txt"
pick_file '"打乱的习题[1].txt" "打乱的习题[2].txt" "reviewed.txt" "打乱的习题[3].txt"' \
  "$artifacts/several_sheets_picked.png"
poll "class report opened" opened_at_least 8
for k in 1 2 3; do
  expect_marked "$scratch/打乱的习题[$k].txt" "$scratch/expected_class_$k.txt"
done
expect_marked "$scratch/reviewed.txt" "$scratch/expected_reviewed.txt"
copy_box_text 提示编辑框
[ "$box_text" == '已批阅3份' ] || fail "status box shows \"$box_text\", not 已批阅3份"
import -window root "$artifacts/class_marked.png" || fail "screenshot failed"
# The summaries, the report and the workbook lie beside the sheets; the report is opened.
summaries=("$scratch"/批阅汇总-*-学生.csv)
[ ${#summaries[@]} -eq 1 ] && [ -f "${summaries[0]}" ] || fail "no single pupil summary beside the sheets"
reports=("$scratch"/批阅汇总-*-报告.html)
[ ${#reports[@]} -eq 1 ] && [ -f "${reports[0]}" ] || fail "no single class report beside the sheets"
grep -q '<svg' "${reports[0]}" || fail "the class report draws no chart"
workbooks=("$scratch"/批阅汇总-*.xlsx)
[ ${#workbooks[@]} -eq 1 ] && [ -f "${workbooks[0]}" ] || fail "no single class workbook beside the sheets"
sheets_so_far=("$sheet1" "$sheet2" "$sheet1" "$sheet1" "$scratch/打乱的习题["{1,2,3}"].txt"
  "${reports[0]}")
expect_opened "${sheets_so_far[@]}"
echo "4. three sheets marked at once, the reviewed one skipped, status \"$box_text\", report ${reports[0]##*/} opened"

# === 5. A bank line with too few answers ===
good_line='一年有几个季节?//4//3//5//6'
short_line='长江最终流入哪个海?//东海//黄海'
bank="$scratch/more/short.txt"
{
  gbk "$good_line"
  printf '\r\n'
  gbk "$short_line"
  printf '\r\n'
} >"$bank"
load_bank "$bank"
click 导入题目
pick_file "$bank"
copy_box_text 样本编辑框
[ "$box_text" == '答案少于题标数,生成时跳过:1行,第2行' ] || fail "output box shows \"$box_text\""
set_box 生成数编辑框 1
put_clipboard "$x_sentinel"
click 生成习题
await_window "^$too_few_title\$"
message_box=$window_id
poll "the short line on the clipboard" clipboard_is "$short_line"
import -window root "$artifacts/too_few_answers.png" || fail "screenshot failed"
xdotool key Return
poll "message box closed" window_gone "^$too_few_title\$" "$message_box"
poll "sheet opened" opened_at_least 9
# The sheet lands beside the bank picked last, holding only the good line, numbered
# by its place in the draw.
short_sheet="$scratch/more/打乱的习题[1].txt"
read_sheet "$short_sheet" 1
number=${sheet_lines[0]%%:*}
[[ $number == [12] ]] || fail "the good line is numbered \"$number\""
check_block "$number" "${sheet_lines[0]}" "${sheet_lines[1]}"
expect_opened "${sheets_so_far[@]}" "$short_sheet"
echo "5. import report and too few answers reported, line on the clipboard, good line written as question $number"

# === 6. A paper class from the class list to the summary by name ===
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_paper_class.sh"
class_dir="$scratch/class"
mkdir -p "$class_dir"
write_class_list "$class_dir"
click 导入名单
pick_file "$class_dir/roster.csv"
copy_box_text 样本编辑框
[[ $box_text == 名单:40人* ]] || fail "output box shows \"$box_text\" after 导入名单"
click 导入题目
cancel_dialog
load_bank "$built_in_bank"
set_box 生成数编辑框 2
set_box 抽提数编辑框 5
opened_before=$(opened_count)
click 生成习题
poll "40 named sheets opened" opened_at_least $((opened_before + 40))
poll "print file written" eval '[ -f "$class_dir/打乱的习题-打印.html" ]'
check_named_run "$class_dir" 5
copy_box_text 样本编辑框
[ "$box_text" == "打印版:$print_file" ] || fail "output box shows \"$box_text\" after the run"
click 打印
poll "print file opened" opened_at_least $((opened_before + 41))
expect_opened "${sheets_so_far[@]}" "$short_sheet" "${named_sheets[@]}" "$print_file"
import -window root "$artifacts/paper_class_generated.png" || fail "screenshot failed"
answer_class 5
# The key beside the sheets, so that the sheet dialog opens among them.
cp "$built_in_bank" "$class_dir/key.txt"
click 核对答案
pick_file "$class_dir/key.txt"
pick_file "$picked_names"
poll "class report opened" opened_at_least $((opened_before + 42))
check_class_summary "$class_dir" 5
import -window root "$artifacts/paper_class_marked.png" || fail "screenshot failed"
echo "6. 40 named sheets and the print file from a class list; 37 marked, summary by list with 3 未交"

# === Closing the window ends the program with status 0 ===
close_and_pass
