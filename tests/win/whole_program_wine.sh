#!/usr/bin/env bash
# drillsheets.exe under Wine, used as a teacher uses it: on its own virtual X screen
# under a window manager, with a Wine prefix of its own; xdotool clicks its controls and
# answers its file dialogs (full Windows paths pasted into the file-name box). Opening a
# .txt goes through winebrowser to a stand-in xdg-open that records it. Checked:
#   1. The window: its caption, its controls where the control table puts them, and a
#      screenshot.
#   2. 导入题目 with a bank file, 生成习题: one sheet beside the bank in the sheet format,
#      opened.
#   3. The sheet answered on disk (right, wrong, empty), 核对答案 with the bank as key:
#      the review header in front of the answered sheet, byte for byte, the score in
#      the status box, the sheet opened.
#   4. Two answered sheets picked at once in the sheet dialog: both marked, the class
#      summaries, the retry bank, the class report and the workbook beside them, the
#      report opened.
#   5. For a numbered paper in each answer style, an Excel CSV, a "Unicode 文本" save
#      and an Aiken file (tests/support/x_converted_banks.sh): 导入题目 names the
#      format, 生成习题 draws the same questions as the file typed as lines, 核对答案
#      with the file itself as key writes the header those lines give.
#   6. A paper class (tests/support/x_paper_class.sh): 导入名单 with 40 pupils, 生成习题
#      makes 40 named sheets and the print file, 打印 opens it; 37 answered sheets marked
#      at once give the per-pupil summary in list order with the other 3 as 未交.
#   7. Closing the window ends the program with status 0.
#
# Usage: whole_program_wine.sh PROGRAM.exe ARTIFACT_DIR
# Exit 77 (skipped) when Xvfb or xdotool is missing; any other missing tool is a failure.
set -uo pipefail
# Sheets and banks are code page 936 bytes: every string operation here works on bytes.
export LC_ALL=C
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_program.sh"

caption='生成打乱习题,自动判断核对习题对错。'
file_dialog='^(Open|打开)$'
wait_limit=30  # seconds for any one observable effect
poll_pause=0.2

require_tools
# Debian keeps the Wine programs out of PATH.
wine=$(dpkg -L wine64 2>/dev/null | grep -m1 '/wine64$')
[ -n "$wine" ] && [ -x "$wine" ] || { echo "FAIL: wine64 is not installed"; exit 1; }
wineserver=$(dirname "$wine")/wineserver

program=$(realpath "$1")
artifacts=$2
mkdir -p "$artifacts"
make_scratch drill-wine
work=$scratch/work
mkdir -p "$scratch/bin" "$scratch/home" "$work"

export WINEPREFIX=$scratch/prefix
export WINEDEBUG=-all

# A failure's screen first, while there is one; then Wine and everything it started.
stop_program() {
  [ "$passed" -ne 1 ] && import -window root "$artifacts/wine_failure.png" 2>/dev/null
  [ -d "$WINEPREFIX" ] && "$wineserver" -k 2>/dev/null
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
}
keep_artifacts() {
  mkdir -p "$artifacts/scratch"
  cp -r "$work" "$opened_log" "$program_log" "$artifacts/scratch/" 2>/dev/null
}

# --- A screen and a window manager of its own, before the first Wine command ---

start_screen

# The stand-in opener: winebrowser hands it file:// URLs.
{
  echo '#!/bin/bash'
  printf 'printf "%%s\\n" "$*" >>%q\n' "$opened_log"
} >"$scratch/bin/xdg-open"
chmod +x "$scratch/bin/xdg-open"
export PATH="$scratch/bin:/usr/bin:/bin"
export HOME=$scratch/home
unset BROWSER

# Wine in a UTF-8 locale, so that it gives the X server the caption as UTF-8 as well.
wine() { LC_ALL=C.UTF-8 "$wine" "$@"; }
wine wineboot -i >"$scratch/wineboot.log" 2>&1 || fail "wineboot: $(cat "$scratch/wineboot.log")"
# A .txt is opened by winebrowser, which passes it on to xdg-open, instead of Notepad.
wine reg add 'HKCR\.txt' /ve /d txtfile /f >/dev/null 2>&1 || fail "cannot associate .txt"
wine reg add 'HKCR\txtfile\shell\open\command' /ve /d 'winebrowser "%1"' /f >/dev/null 2>&1 ||
  fail "cannot associate .txt with winebrowser"

(cd "$work" && LC_ALL=C.UTF-8 exec "$wine" "$program") >"$program_log" 2>&1 &
program_pid=$!

poll "main window" find_main

# --- Driving the window ---

# The Windows form of a path under the Unix root, which Wine calls Z:.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# In the open-file dialog: pastes TEXT into the file-name box (which holds the prompt)
# and confirms.
paste_pick() {
  poll "file dialog" find_window "$file_dialog"
  local dialog=$window_id
  xdotool windowactivate --sync "$dialog" >/dev/null 2>&1
  put_clipboard "$1"
  xdotool key ctrl+a ctrl+v
  sleep 0.3
  xdotool key Return
  poll "file dialog closed" window_gone "$file_dialog" "$dialog"
}

# pick_file PATH: the file's full Windows path in the open-file dialog.
pick_file() { paste_pick "$(windows_path "$1")"; }

# The files handed to the opener, in order, one per line, as Unix paths.
opened_paths() {
  local url
  while read -r url; do
    [[ $url == file://* ]] || { echo "not a file URL: $url"; continue; }
    url=${url#file://}
    printf '%b\n' "${url//%/\\x}"
  done <"$opened_log"
}

# === 1. The window ===
geometry=$(xdotool getwindowgeometry "$main")
[[ $geometry == *"Geometry: 409x199"* ]] || fail "client area is not 409x199: $geometry"
import -window root "$artifacts/wine_main_window.png" || fail "screenshot failed"
copy_box_text 提示编辑框
[ "$box_text" == '未导入题库' ] || fail "status box shows \"$box_text\" at the start"
copy_box_text 抽提数编辑框
[ "$box_text" == '30' ] || fail "question count box shows \"$box_text\" at the start"
echo "1. window \"$caption\" with its controls in place"

# === 2. A bank file, one sheet ===
# Question, correct answer, three wrong answers; code page 936 with CR LF.
bank_lines=('一年有几个季节?//4//3//5//6' '3+4=//7//6//8//9' '中国的首都是?//北京//上海//广州//南京')
bank=$work/bank.txt
for line in "${bank_lines[@]}"; do
  gbk "$line"
  printf '\r\n'
done >"$bank"
load_bank "$bank"

click 导入题目
pick_file "$bank"
click 生成习题
poll "sheet opened" opened_at_least 1
sheet=$work/打乱的习题[1].txt
[ -f "$sheet" ] || fail "no sheet beside the bank"

read_sheet "$sheet" 3
for n in 1 2 3; do
  check_block "$n" "${sheet_lines[2 * n - 2]}" "${sheet_lines[2 * n - 1]}"
done
expect_opened "$sheet"
echo "2. one sheet of three questions beside the bank, opened"

# === 3. The pupil answers: 1 right, 2 wrong, 3 empty; marked with the bank as key ===
letters=ABCD
answered=()
for n in 1 2 3; do
  check_block "$n" "${sheet_lines[2 * n - 2]}" "${sheet_lines[2 * n - 1]}"
  index=${letters%%"$right_letter"*}
  index=${#index}
  case $n in
    1) written=$right_letter ;;
    2)
      written=${letters:$(((index + 1) % 4)):1}
      your_answers="2:$written,3:,"
      right_answers="2:$right_letter,"
      ;;
    3)
      written=""
      right_answers+="3:$right_letter,"
      ;;
  esac
  answered+=("${sheet_lines[2 * n - 2]%"()"}($written)" "${sheet_lines[2 * n - 1]}")
done
printf '%s\r\n' "${answered[@]}" >"$sheet"
{
  gbk '已批阅,你的答案:'
  printf '%s\r\n' "$your_answers"
  gbk '已批阅,正确答案:'
  printf '%s\r\n' "$right_answers"
  printf '%s\r\n' "${answered[@]}"
} >"$scratch/expected_marked.txt"

click 核对答案
pick_file "$bank"
pick_file "$sheet"
poll "marked sheet opened" opened_at_least 2
expect_marked "$sheet" "$scratch/expected_marked.txt"
expect_opened "$sheet" "$sheet"
copy_box_text 提示编辑框
[ "$box_text" == '得分1/3' ] || fail "status box shows \"$box_text\" after marking"
import -window root "$artifacts/wine_after_marking.png" || fail "screenshot failed"
echo "3. sheet marked: $(head -n2 "$sheet" | iconv -f GBK -t UTF-8 | tr -d '\r' | tr '\n' ' ')"

# === 4. Two answered sheets picked at once: each marked, the class summary beside them ===
# The dialog opens in the folder of the last pick; several files are quoted names there.
for name in a b; do printf '%s\r\n' "${answered[@]}" >"$work/$name.txt"; done
summary_written() { compgen -G "$work/批阅汇总-*-学生.csv" >/dev/null; }
click 核对答案
pick_file "$bank"
paste_pick '"a.txt" "b.txt"'
poll "class summary written" summary_written
for name in a b; do
  cmp -s "$work/$name.txt" "$scratch/expected_marked.txt" || fail "$name.txt was not marked as one sheet is"
done
copy_box_text 提示编辑框
[ "$box_text" == '已批阅2份' ] || fail "status box shows \"$box_text\" after marking two sheets"
compgen -G "$work/批阅汇总-*-题目.csv" >/dev/null || fail "no per-question summary"
compgen -G "$work/错题重练-*.txt" >/dev/null || fail "no retry bank"
# The class report and the workbook beside them; the report is what is opened.
report=$(compgen -G "$work/批阅汇总-*-报告.html" | head -n 1)
[ -n "$report" ] || fail "no class report"
grep -q '<svg' "$report" || fail "the class report draws no chart"
workbook=$(compgen -G "$work/批阅汇总-*.xlsx" | head -n 1)
[ -n "$workbook" ] || fail "no class workbook"
unzip -p "$workbook" xl/workbook.xml | grep -q 'name="学生"' || fail "the workbook has no sheet 学生"
poll "class report opened" opened_at_least 3
[ "$(opened_paths | tail -n 1)" == "$report" ] || fail "opened last: $(opened_paths | tail -n 1)"
import -window root "$artifacts/wine_class_marked.png" || fail "screenshot failed"
echo "4. two sheets picked at once, both marked; summaries, retry bank, report and workbook beside them, the report opened"

# === 5. Banks kept as papers, spreadsheets and Aiken files, each in a folder of its own ===
artifact_prefix=wine_
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_converted_banks.sh"
check_converted_banks "$work/formats"
echo "5. papers, spreadsheets and an Aiken file imported, drawn and marked as their lines"

# === 6. A paper class from the class list to the summary by name ===
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_paper_class.sh"
class_dir=$work/class
mkdir -p "$class_dir"
write_class_list "$class_dir"
# The bank first: the folder of the last pick, the list's, is where the sheets go.
load_bank "$bank"
click 导入题目
pick_file "$bank"
click 导入名单
pick_file "$class_dir/roster.csv"
copy_box_text 样本编辑框
[[ $box_text == 名单:40人* ]] || fail "output box shows \"$box_text\" after 导入名单"
opened_before=$(opened_count)
click 生成习题
poll "40 named sheets opened" opened_at_least $((opened_before + 40))
poll "print file written" eval '[ -f "$class_dir/打乱的习题-打印.html" ]'
check_named_run "$class_dir" 3
copy_box_text 样本编辑框
[[ $box_text == 打印版:Z:*class?打乱的习题-打印.html ]] || fail "output box shows \"$box_text\" after the run"
click 打印
poll "print file opened" opened_at_least $((opened_before + 41))
opened_paths | grep -qxF "$print_file" || fail "the print file was not opened"
import -window root "$artifacts/wine_paper_class.png" || fail "screenshot failed"
answer_class 3
cp "$bank" "$class_dir/key.txt"
class_summary_written() { compgen -G "$class_dir/批阅汇总-*-学生.csv" >/dev/null; }
click 核对答案
pick_file "$class_dir/key.txt"
paste_pick "$picked_names"
poll "class summary written" class_summary_written
check_class_summary "$class_dir" 3
echo "6. 40 named sheets and the print file from a class list; 37 marked, summary by list with 3 未交"

# === 7. Closing the window ends the program with status 0 ===
close_and_pass
