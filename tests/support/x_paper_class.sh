# A paper class in a real window, shared by tests/e2e/whole_program.sh (Qt) and
# tests/win/whole_program_wine.sh (Windows under Wine): a class list of 40 pupils, the
# named sheets and the print file a run makes from it, the sheets answered, and the
# per-pupil summary by the list. Source it after x_program.sh; it runs nothing by itself.
#
#   write_class_list FOLDER    FOLDER/roster.csv: 学号,姓名 and 40 pupils, two sharing a name
#   class_piece K              what pupil K's sheet name holds in brackets
#   check_named_run FOLDER Q   40 sheets of Q questions named by the list, and the print
#                              file with 40 page sets and the names; named_sheets and
#                              print_file are set
#   answer_class Q             pupils 5, 17 and 33 hand nothing in (their sheets go), the
#                              others answer every question right; picked_names is the
#                              quoted names of the sheets handed in, for the sheet dialog
#   check_class_summary FOLDER Q
#                              the per-pupil summary lists the 40 in list order, the three
#                              as 未交, the others with all Q right
# Texts here are UTF-8 (the list, the file names and the summary are); the sheets are in
# the bank's encoding.

class_names=(张伟 王芳 李娜 刘洋 陈静 杨磊 赵敏 黄强 周杰 吴丽 徐涛 孙燕 马超 朱红 胡军 郭敏 何平 高峰
  林霞 罗刚 郑爽 梁宇 谢婷 宋佳 唐亮 许晴 韩雪 冯刚 邓超 曹颖 彭博 曾静 肖雨 田甜 董洁 袁野 潘悦 于洋
  蒋欣 张伟)
class_missing=" 5 17 33 "

write_class_list() {
  local k
  {
    printf '学号,姓名\r\n'
    for k in "${!class_names[@]}"; do printf '%02d,%s\r\n' $((k + 1)) "${class_names[k]}"; done
  } >"$1/roster.csv"
}

class_piece() {
  local k=$1
  if [ "$k" -eq 1 ] || [ "$k" -eq 40 ]; then
    printf '%02d-%s' "$k" "${class_names[k - 1]}"
  else
    printf %s "${class_names[k - 1]}"
  fi
}

named_sheets=()
print_file=""
check_named_run() {
  local folder=$1 questions=$2 k n
  named_sheets=()
  for k in $(seq 40); do named_sheets+=("$folder/打乱的习题[$(class_piece "$k")].txt"); done
  [ "$(find "$folder" -name '打乱的习题*.txt' | wc -l)" -eq 40 ] || fail "not 40 sheets in $folder"
  for k in $(seq 40); do
    read_sheet "${named_sheets[k - 1]}" "$questions"
    for n in $(seq "$questions"); do
      check_block "$n" "${sheet_lines[2 * n - 2]}" "${sheet_lines[2 * n - 1]}"
    done
  done
  print_file="$folder/打乱的习题-打印.html"
  [ -f "$print_file" ] || fail "no print file in $folder"
  [ "$(grep -c '<section class="sheet">' "$print_file")" -eq 40 ] ||
    fail "the print file holds not 40 sheets"
  grep -q "姓名<span class=\"line\">${class_names[1]}</span>" "$print_file" ||
    fail "the print file names no pupil"
}

picked_names=""
answer_class() {
  local questions=$1 k n
  local -a answered
  picked_names=""
  for k in $(seq 40); do
    if [[ $class_missing == *" $k "* ]]; then
      rm "${named_sheets[k - 1]}"
      continue
    fi
    read_sheet "${named_sheets[k - 1]}" "$questions"
    answered=()
    for n in $(seq "$questions"); do
      check_block "$n" "${sheet_lines[2 * n - 2]}" "${sheet_lines[2 * n - 1]}"
      answered+=("${sheet_lines[2 * n - 2]%"()"}($right_letter)" "${sheet_lines[2 * n - 1]}")
    done
    printf '%s\r\n' "${answered[@]}" >"${named_sheets[k - 1]}"
    picked_names+="\"${named_sheets[k - 1]##*/}\" "
  done
}

check_class_summary() {
  local folder=$1 questions=$2 k row expected number
  local -a summaries rows
  summaries=("$folder"/批阅汇总-*-学生.csv)
  [ ${#summaries[@]} -eq 1 ] && [ -f "${summaries[0]}" ] || fail "no pupil summary in $folder"
  mapfile -t rows < <(tail -n +2 "${summaries[0]}" | tr -d '\r')
  [ ${#rows[@]} -eq 40 ] || fail "${#rows[@]} rows in the pupil summary, not 40"
  for k in $(seq 40); do
    row=${rows[k - 1]}
    number=$(printf %02d "$k")
    if [[ $class_missing == *" $k "* ]]; then
      expected=",,,,,,,未交,$number,${class_names[k - 1]}"
    else
      expected="打乱的习题[$(class_piece "$k")].txt,$questions,$questions,0,0,0,100.0,已批阅,$number,${class_names[k - 1]}"
    fi
    [ "$row" == "$expected" ] || fail "summary row $k is \"$row\", not \"$expected\""
  done
}
