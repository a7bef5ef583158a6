#!/usr/bin/env python3
"""A paper class from list to key, through the command line and a real browser.

A class list of 40 pupils (two share a name) gives 40 named sheets and one print file;
chromium prints it to PDF, where every sheet starts a page of its own with the pupil's
name and 学号 filled in, and the 答案 table gives each version's letters. Sheets answered
with those letters are marked all right, and the per-pupil summary follows the list,
with the pupils who handed nothing in as 未交.

Then two numbered sheets of the whole built-in bank (933 questions) still print: each
starts its own page and the key covers every question of both.

Usage: paper_class.py DRILLSHEETS_CLI BUILT_IN_BANK WORK_FOLDER
  DRILLSHEETS_CLI: the program, or a command that runs it ("wine-run.sh PREFIX x.exe"),
  split as a shell splits words.
Exit 77 (skipped) only when chromium is not installed.
"""
import csv
import os
import re
import shlex
import shutil
import subprocess
import sys

NAMES = ("张伟 王芳 李娜 刘洋 陈静 杨磊 赵敏 黄强 周杰 吴丽 徐涛 孙燕 马超 朱红 胡军 郭敏 何平 "
         "高峰 林霞 罗刚 郑爽 梁宇 谢婷 宋佳 唐亮 许晴 韩雪 冯刚 邓超 曹颖 彭博 曾静 肖雨 田甜 "
         "董洁 袁野 潘悦 于洋 蒋欣 张伟").split()
MISSING = {5, 17, 33}   # list positions (1-based) whose sheets are never handed in
ONE_WRONG = 2           # this pupil answers question 1 wrong
QUESTIONS = 20


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, timeout=120, **kwargs)


def piece(position):
    """The bracketed part of a pupil's sheet name: 学号-姓名 for the shared name."""
    name = NAMES[position - 1]
    return f"{position:02d}-{name}" if NAMES.count(name) > 1 else name


def pdf_pages(pdf, count, layout=False):
    pages = []
    for page in range(1, count + 1):
        args = ["pdftotext", "-f", str(page), "-l", str(page)]
        if layout:
            args.append("-layout")
        pages.append(run(args + [pdf, "-"]).stdout)
    return pages


def print_to_pdf(chromium, html, pdf):
    """Prints `html` to `pdf`; gives the page count and each page's text, laid out."""
    profile = os.path.abspath("chromium-profile")
    printed = run([chromium, "--headless", "--no-sandbox", "--disable-gpu",
                   "--no-pdf-header-footer", "--user-data-dir=" + profile,
                   "--print-to-pdf=" + os.path.abspath(pdf), "file://" + os.path.abspath(html)],
                  env={**os.environ, "HOME": profile})
    if not os.path.isfile(pdf):
        fail("chromium made no PDF: " + printed.stderr[-2000:])
    info = run(["pdfinfo", pdf]).stdout
    if "A4" not in info:
        fail("the pages are not A4: " + info)
    return int(re.search(r"Pages:\s+(\d+)", info).group(1))


def whole_bank(cli, chromium, bank):
    made = run([*cli, "generate", bank, "--sheets", "2", "--questions", "100000", "--print",
                "--out", "整本", "--seed", "3"])
    if made.returncode != 0:
        fail(f"generate of the whole bank exited {made.returncode}: {made.stderr}")
    pages = print_to_pdf(chromium, "整本/打乱的习题-打印.html", "整本.pdf")
    texts = pdf_pages("整本.pdf", pages, layout=True)
    starts = [i for i, text in enumerate(texts) if text.lstrip().startswith("打乱的习题")]
    if len(starts) != 2 or starts[0] != 0:
        fail(f"the whole-bank sheets start on pages {starts}")
    numbers = set()
    for text in texts:
        for line in text.splitlines():
            if line.strip().startswith("题号"):
                numbers.update(int(n) for n in line.split()[1:])
    if numbers != set(range(1, 934)):
        fail(f"the key covers {len(numbers)} numbers, not 1 .. 933")
    return pages


def main():
    cli, bank, work = shlex.split(sys.argv[1]), os.path.abspath(sys.argv[2]), sys.argv[3]
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    if chromium is None:
        print("SKIP: chromium is not installed")
        sys.exit(77)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    os.chdir(work)
    with open("名单.csv", "w", encoding="utf-8-sig", newline="") as f:
        f.write("学号,姓名\r\n")
        for i, name in enumerate(NAMES, 1):
            f.write(f"{i:02d},{name}\r\n")
    with open("题库.txt", "w", encoding="utf-8", newline="") as f:
        for i in range(1, 25):
            f.write(f"{i}+{i}=//{2 * i}//{2 * i + 1}//{2 * i - 1}//{2 * i + 2}\r\n")
        f.write('<b>"天空"</b> & 海是什么颜色?//蓝色//红色//绿色//以上都对\r\n')

    made = run([*cli, "generate", "题库.txt", "--roster", "名单.csv", "--print", "--out", "班",
                "--seed", "20261213", "--questions", str(QUESTIONS)])
    if made.returncode != 0:
        fail(f"generate exited {made.returncode}: {made.stderr}")
    if "名单:40人" not in made.stdout:
        fail("the list's count is not told: " + made.stdout)
    sheets = [os.path.join("班", f"打乱的习题[{piece(p)}].txt") for p in range(1, 41)]
    for sheet in sheets:
        if not os.path.isfile(sheet):
            fail("missing sheet " + sheet)
    if sorted(os.listdir("班")) != sorted([os.path.basename(s) for s in sheets] +
                                         ["打乱的习题-打印.html"]):
        fail("unexpected files: " + " ".join(sorted(os.listdir("班"))))
    html = open("班/打乱的习题-打印.html", encoding="utf-8").read()
    if "<script" in html or "<b>\"天空\"" in html or "&lt;b&gt;&quot;天空&quot;" not in html:
        fail("the question with markup is not escaped")

    pages = print_to_pdf(chromium, "班/打乱的习题-打印.html", "打印.pdf")
    texts = pdf_pages("打印.pdf", pages)
    laid_out = pdf_pages("打印.pdf", pages, layout=True)

    # Every sheet starts a page, in list order, with its name and 学号 filled in.
    starts = [i for i, text in enumerate(texts) if text.lstrip().startswith("打乱的习题")]
    if len(starts) != 40:
        fail(f"{len(starts)} pages start a sheet, not 40")
    for position, page in enumerate(starts, 1):
        text = " ".join(laid_out[page].strip().splitlines()[0:2])
        if not re.search(f"版本 +{piece(position)}.*姓名 +{NAMES[position - 1]} .*"
                         f"学号 +{position:02d} ", text):
            fail(f"page {page + 1} does not head {piece(position)}'s sheet: {text}")
    for i, text in enumerate(texts):
        if text.count("打乱的习题") > 1:
            fail(f"page {i + 1} holds two sheets")
    if "<b>\"天空\"</b> & 海是什么颜色?" not in "".join(texts).replace("\n", ""):
        fail("the question with markup does not print as its text")

    # The key: each version's row of letters, after the last sheet.
    key_pages = [i for i, text in enumerate(texts) if text.lstrip().startswith("答案")]
    if len(key_pages) != 1 or key_pages[0] <= starts[-1]:
        fail(f"the key does not follow the sheets: {key_pages}")
    letters = {}
    for text in laid_out[key_pages[0]:]:
        for line in text.splitlines():
            cells = line.split()
            if len(cells) == QUESTIONS + 1 and all(re.fullmatch("[A-D]", c) for c in cells[1:]):
                letters[cells[0]] = cells[1:]
    if sorted(letters) != sorted(piece(p) for p in range(1, 41)):
        fail("the key rows are not the 40 versions: " + " ".join(sorted(letters)))

    # Sheets answered with the key's letters (one with a wrong letter); three never
    # handed in.
    for position, sheet in enumerate(sheets, 1):
        if position in MISSING:
            os.remove(sheet)
            continue
        raw = open(sheet, "rb").read()
        text = raw.decode("utf-8-sig")
        answers = list(letters[piece(position)])
        if position == ONE_WRONG:
            answers[0] = "A" if answers[0] != "A" else "B"
        lines = text.split("\r\n")
        question = 0
        for i, line in enumerate(lines):
            if re.match(r"\d+:", line) and line.endswith("()"):
                lines[i] = line[:-1] + answers[question] + ")"
                question += 1
        if question != QUESTIONS:
            fail(f"{sheet} holds {question} questions")
        open(sheet, "wb").write(raw[:3] + "\r\n".join(lines).encode("utf-8"))

    handed = [s for p, s in enumerate(sheets, 1) if p not in MISSING]
    marked = run([*cli, "mark", "题库.txt", *handed, "--summary", "班", "--roster", "名单.csv"])
    if marked.returncode != 0:
        fail(f"mark exited {marked.returncode}: {marked.stderr}")
    summaries = [f for f in os.listdir("班") if f.endswith("-学生.csv")]
    if len(summaries) != 1:
        fail("no per-pupil summary")
    with open(os.path.join("班", summaries[0]), encoding="utf-8-sig", newline="") as f:
        rows = list(csv.reader(f))
    header, rows = rows[0], rows[1:]
    column = {name: header.index(name) for name in ("文件", "学号", "姓名", "得分", "状态")}
    if len(rows) != 40:
        fail(f"{len(rows)} pupils in the summary, not 40")
    for position, row in enumerate(rows, 1):
        where = f"row {position}: {row}"
        if row[column["学号"]] != f"{position:02d}" or row[column["姓名"]] != NAMES[position - 1]:
            fail("not in list order, " + where)
        if position in MISSING:
            if row[column["状态"]] != "未交" or row[column["文件"]]:
                fail("a pupil who handed nothing in is not 未交, " + where)
        elif row[column["得分"]] != ("95.0" if position == ONE_WRONG else "100.0"):
            fail("the key's letters do not mark right, " + where)
    print("PASS: 40 named sheets, 40 printed page sets, a key that marks them, "
          "summaries in list order with 3 未交")
    print(f"PASS: two whole-bank sheets print on {whole_bank(cli, chromium, bank)} pages")


if __name__ == "__main__":
    main()
