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

source "$(dirname "${BASH_SOURCE[0]}")/../support/qt_program.sh"
start_qt_program

source "$(dirname "${BASH_SOURCE[0]}")/../support/x_converted_banks.sh"
check_converted_banks "$scratch"
import -window "$main" "$artifacts/converted_banks_marked.png" || fail "screenshot failed"

close_and_pass
