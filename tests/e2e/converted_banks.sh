#!/usr/bin/env bash
# Banks kept as teachers keep them, in the real window: for each format (a numbered paper
# with answer lines, with the answer in the question's bracket and with an answer block;
# an Excel CSV; Excel's "Unicode 文本"; an Aiken file) 导入题目 names the format in the
# output box, 生成习题 draws a sheet of exactly the questions of the same bank typed as
# lines, and 核对答案 with the file itself as key writes the review header those lines
# give and shows the score. Screenshots go to ARTIFACT_DIR.
#
# Usage: converted_banks.sh PROGRAM ARTIFACT_DIR
# Exit 77 (skipped) when Xvfb or xdotool is missing; any other missing tool is a failure.
set -uo pipefail
# Sheets and banks are compared as bytes.
export LC_ALL=C
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_program.sh"

caption='生成打乱习题,自动判断核对习题对错。'
file_dialog='^(打开|Open)$'
wait_limit=20

require_tools

program=$(realpath "$1")
artifacts=$2
mkdir -p "$artifacts"
make_scratch drill-convert-e2e
mkdir -p "$scratch/bin" "$scratch/home" "$scratch/runtime"
chmod 700 "$scratch/runtime"

stop_program() { [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null; }
keep_artifacts() { cp -r "$scratch" "$artifacts/scratch" 2>/dev/null; }
# Each call is logged as it comes; this test waits for each before the next click.
opened_paths() {
  local pid url
  while read -r pid url; do
    url=${url#file://}
    printf '%b\n' "${url//%/\\x}"
  done <"$opened_log"
}

start_screen
{
  echo '#!/bin/bash'
  printf 'printf "%%s %%s\\n" "$$" "$*" >>%q\n' "$opened_log"
} >"$scratch/bin/xdg-open"
chmod +x "$scratch/bin/xdg-open"
program_env=(
  "PATH=$scratch/bin:/usr/bin:/bin"
  "DISPLAY=$DISPLAY"
  "HOME=$scratch/home"
  "LANG=C.UTF-8"
  "XDG_RUNTIME_DIR=$scratch/runtime"
)
asan=$(x_asan_options)
[ -n "$asan" ] && program_env+=("ASAN_OPTIONS=$asan")
for name in LSAN_OPTIONS UBSAN_OPTIONS; do
  [ -n "${!name:-}" ] && program_env+=("$name=${!name}")
done
(cd "$scratch" && exec env -i "${program_env[@]}" "$program") >"$program_log" 2>&1 &
program_pid=$!
poll "main window" find_main

set_box() {
  click "$1"
  xdotool key ctrl+a
  xdotool type -- "$2"
}
await_window() {
  poll "window \"$1\"" find_window "$1"
  xdotool windowactivate --sync "$window_id" >/dev/null 2>&1
}
pick_file() {
  await_window "$file_dialog"
  local dialog=$window_id
  xdotool key ctrl+a
  # ASCII is typed; a sheet's Chinese name is pasted, as typing it is not reliable.
  if [[ $1 =~ ^[[:print:]]+$ ]]; then
    xdotool type -- "$1"
  else
    put_clipboard "$1"
    xdotool key ctrl+v
  fi
  xdotool key Return
  poll "file dialog closed" window_gone "$file_dialog" "$dialog"
}

# write_in ENCODING FILE: standard input (UTF-8, LF) into FILE with CR LF line ends, in
# code page 936, UTF-8, UTF-8 after its mark or UTF-16 LE after its mark.
write_in() {
  local text
  text=$(sed 's/$/\r/')
  text=${text%$'\r'}$'\r\n'
  case $1 in
    gbk) printf %s "$text" | iconv -f UTF-8 -t GBK >"$2" ;;
    utf8) printf %s "$text" >"$2" ;;
    utf8bom) { printf '\xef\xbb\xbf'; printf %s "$text"; } >"$2" ;;
    utf16le) { printf '\xff\xfe'; printf %s "$text" | iconv -f UTF-8 -t UTF-16LE; } >"$2" ;;
  esac
}

# The questions typed as lines; the bracket paper's questions keep their emptied bracket.
lines='中国的首都是//北京//上海//广州//深圳
3+4=//7//6//8//9
下列说法正确的是//以上都对//太阳从东方升起//水往低处流//冰是固体
冰是//固体//液体//气体//等离子体'
bracket_lines='中国的首都是（）//北京//上海//广州//深圳
3+4=（）//7//6//8//9
下列说法正确的是（）//以上都对//太阳从东方升起//水往低处流//冰是固体
冰是（）//固体//液体//气体//等离子体'

# The table: name, encoding, what the output box starts with, the lines it means, the file.
names=() encodings=() founds=() meanings=() contents=()
add_case() { names+=("$1") encodings+=("$2") founds+=("$3") meanings+=("$4") contents+=("$5"); }
add_case paper-lines.txt gbk '识别为编号试卷,转换4题.' "$lines" '一、选择题（每题2分）
1. 中国的首都是
A. 上海
B. 北京
C. 广州
D. 深圳
答案：B
2、3+4=
A、6  B、7
C、8  D、9
【答案】B
【解析】三加四得七。
（3）下列说法正确的是
A．太阳从东方升起 B．水往低处流 C．冰是固体 D．以上都对
正确答案: D
4) 冰是
(A) 固体 (B) 液体 (C) 气体 (D) 等离子体
答案 A'
add_case paper-brackets.txt utf8 '识别为编号试卷,转换4题.' "$bracket_lines" '1. 中国的首都是（ B ）
A. 上海 B. 北京 C. 广州 D. 深圳
2. 3+4=（B）
A. 6 B. 7 C. 8 D. 9
3. 下列说法正确的是（ D ）
A. 太阳从东方升起 B. 水往低处流 C. 冰是固体 D. 以上都对
4. 冰是（A）
A. 固体 B. 液体 C. 气体 D. 等离子体'
add_case paper-block.txt gbk '识别为编号试卷,转换4题.' "$lines" '1. 中国的首都是
A. 上海 B. 北京 C. 广州 D. 深圳
2. 3+4=
A. 6 B. 7 C. 8 D. 9
3. 下列说法正确的是
A. 太阳从东方升起 B. 水往低处流 C. 冰是固体 D. 以上都对
4. 冰是
A. 固体 B. 液体 C. 气体 D. 等离子体

参考答案
1-4 BBDA'
add_case excel.csv utf8bom '识别为表格,转换4题.' "$lines" '题目,选项A,选项B,选项C,选项D,答案
"中国的首都是",上海,北京,广州,深圳,B
3+4=,6,7,8,9,7
下列说法正确的是,太阳从东方升起,水往低处流,冰是固体,以上都对,D
冰是,固体,液体,气体,等离子体,A'
add_case unicode.txt utf16le '识别为表格,转换4题.' "$lines" "$(printf '%s\n' '题干	A	B	C	D	正确答案' \
  '中国的首都是	上海	北京	广州	深圳	B' '3+4=	6	7	8	9	B' \
  '下列说法正确的是	太阳从东方升起	水往低处流	冰是固体	以上都对	D' '冰是	固体	液体	气体	等离子体	A')"
add_case aiken.txt utf8 '识别为Aiken格式,转换4题.' "$lines" '中国的首都是
A. 上海
B. 北京
C. 广州
D. 深圳
ANSWER: B

3+4=
A) 6
B) 7
C) 8
D) 9
ANSWER: B

下列说法正确的是
A. 太阳从东方升起
B. 水往低处流
C. 冰是固体
D. 以上都对
ANSWER: D

冰是
A. 固体
B. 液体
C. 气体
D. 等离子体
ANSWER: A'

opened=0
for i in "${!names[@]}"; do
  name=${names[i]}
  folder="$scratch/case$i"
  mkdir -p "$folder"
  file="$folder/$name"
  printf '%s\n' "${contents[i]}" | write_in "${encodings[i]}" "$file"
  printf '%s\n' "${meanings[i]}" | write_in gbk "$folder/lines.txt"
  bank_line=()
  load_bank "$folder/lines.txt"

  # 导入题目: the format and the count first in the output box.
  click 导入题目
  pick_file "$file"
  copy_box_text 样本编辑框
  found=$(gbk "${founds[i]}")
  [[ $(gbk "$box_text") == "$found"* ]] || fail "$name: output box shows \"$box_text\""
  [ "$i" -eq 0 ] && { import -window "$main" "$artifacts/converted_paper_imported.png" || fail "screenshot failed"; }

  # 生成习题: one sheet of all four questions, beside the file.
  set_box 生成数编辑框 1
  set_box 抽提数编辑框 4
  click 生成习题
  poll "$name: sheet opened" opened_at_least $((++opened))
  sheet="$folder/打乱的习题[1].txt"
  if [ "${encodings[i]}" != gbk ]; then
    # A UTF-8 or UTF-16 bank gives a UTF-8 sheet after its mark; the pupil's editor
    # saves it in code page 936, which marking reads as well.
    [ "$(head -c3 "$sheet" | od -An -tx1 | tr -d ' ')" == efbbbf ] || fail "$name: sheet is not UTF-8 with its mark"
    tail -c +4 "$sheet" | iconv -f UTF-8 -t GBK >"$folder/sheet.gbk" && mv "$folder/sheet.gbk" "$sheet"
  fi
  read_sheet "$sheet" 4
  # Every question with its four options, under letters, and "A" written into each.
  answered=() yours="" rights="" right_count=0
  for n in 1 2 3 4; do
    check_block "$n" "${sheet_lines[2 * n - 2]}" "${sheet_lines[2 * n - 1]}"
    if [ "$right_letter" == A ]; then
      ((right_count++))
    else
      yours+="$n:A," rights+="$n:$right_letter,"
    fi
    answered+=("${sheet_lines[2 * n - 2]%"()"}(A)" "${sheet_lines[2 * n - 1]}")
  done
  printf '%s\r\n' "${answered[@]}" >"$sheet"
  {
    if [ -z "$yours" ]; then
      gbk '已批阅,你的答案全部正确！'
      printf '\r\n'
    else
      gbk '已批阅,你的答案:'
      printf '%s\r\n' "$yours"
      gbk '已批阅,正确答案:'
      printf '%s\r\n' "$rights"
    fi
    cat "$sheet"
  } >"$folder/expected.txt"

  # 核对答案 with the file itself as the key.
  click 核对答案
  pick_file "$file"
  pick_file "$sheet"
  poll "$name: marked sheet opened" opened_at_least $((++opened))
  expect_marked "$sheet" "$folder/expected.txt"
  copy_box_text 提示编辑框
  [ "$box_text" == "得分$right_count/4" ] || fail "$name: status box shows \"$box_text\", not 得分$right_count/4"
  echo "$name: \"${founds[i]}\", a sheet of its four questions, marked $box_text"
done
import -window "$main" "$artifacts/converted_banks_marked.png" || fail "screenshot failed"

close_and_pass
