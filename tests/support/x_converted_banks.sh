# The whole-program tests of banks kept as teachers keep them (tests/e2e/converted_banks.sh
# for the Qt window, tests/win/converted_banks_wine.sh under Wine): a table of files, each
# a numbered paper (answer lines, answers in the question's bracket, an answer block, a
# question site's 故选 with an answer table, an English-style paper copied from a
# browser), an Excel CSV (under a title row), Excel's
# "Unicode 文本" or an Aiken file, with the same questions typed as lines; and the run
# over it. Source it after x_program.sh, with pick_file PATH defined (answers the
# open-file dialog), artifacts set and optionally artifact_prefix (put in front of the
# screenshot's name). It runs nothing by itself.
#
#   check_converted_banks FOLDER   for each file: 导入题目 (the output box names the format
#                                  and the count), 生成习题 (a sheet of exactly the lines'
#                                  questions), the sheet answered and 核对答案 with the file
#                                  itself as key (the header the lines give, the score)

artifact_prefix=${artifact_prefix:-}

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
add_case paper-site.txt gbk '识别为编号试卷,转换4题.' "$lines" '一、选择题（共4小题，每小题2分）
1．（2分）中国的首都是
A．上海 B．北京 C．广州 D．深圳
【考点】首都
【解答】解：中国的首都是北京，
故选：B．
2．（2分）3+4=
A．6 B．7 C．8 D．9
【分析】三加四得七。
故选B
3．（2分）下列说法正确的是
A．太阳从东方升起 B．水往低处流 C．冰是固体 D．以上都对
4．（2分）冰是
A．固体 B．液体 C．气体 D．等离子体
参考答案
题号	3	4
答案	D	A'
# An English-style paper copied from a browser: Roman parts numbered from 1 each, the
# pupil's bracket in front of the number (holding the answer in part Ⅱ), options parted
# by "；" and by no-break spaces, a block naming part Ⅰ only.
nb=$'\xc2\xa0'
add_case paper-web.txt utf8 '识别为编号试卷,转换4题.' "$lines" "Ⅰ. 选择题
(  ) 1. 中国的首都是
A. 上海；B. 北京；C. 广州；D. 深圳
(  ) 2. 3+4=
A.${nb}6${nb}${nb}B.${nb}7${nb}${nb}C.${nb}8${nb}${nb}D.${nb}9
Ⅱ. 判断与选择
（ D ）1. 下列说法正确的是
A. 太阳从东方升起 B. 水往低处流 C. 冰是固体 D. 以上都对
（ A ）2. 冰是
A. 固体 B. 液体 C. 气体 D. 等离子体
参考答案
Ⅰ. 1-2 BB"
add_case excel.csv utf8bom '识别为表格,转换4题.' "$lines" '三年级常识题库,,,,,
题目,选项A,选项B,选项C,选项D,答案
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

# opened_since COUNT PATH: true once more than COUNT documents were opened, the last PATH.
opened_since() { [ "$(opened_count)" -gt "$1" ] && [ "$(opened_paths | tail -n1)" == "$2" ]; }

# check_converted_banks FOLDER: runs the table, each case in a folder of its own under
# FOLDER; a screenshot of the first import goes to artifacts.
check_converted_banks() {
  local opened i name folder file found sheet n answered yours rights right_count
  for i in "${!names[@]}"; do
    name=${names[i]}
    folder="$1/case$i"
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
    if [ "$i" -eq 0 ]; then
      import -window root "$artifacts/${artifact_prefix}converted_paper_imported.png" || fail "screenshot failed"
    fi

    # 生成习题: one sheet (the window's default) of all four questions (the import set the
    # count), beside the file.
    sheet="$folder/打乱的习题[1].txt"
    opened=$(opened_count)
    click 生成习题
    poll "$name: sheet opened" opened_since "$opened" "$sheet"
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
    opened=$(opened_count)
    click 核对答案
    pick_file "$file"
    pick_file "$sheet"
    poll "$name: marked sheet opened" opened_since "$opened" "$sheet"
    expect_marked "$sheet" "$folder/expected.txt"
    copy_box_text 提示编辑框
    [ "$box_text" == "得分$right_count/4" ] || fail "$name: status box shows \"$box_text\", not 得分$right_count/4"
    echo "$name: \"${founds[i]}\", a sheet of its four questions, marked $box_text"
  done
}
