// Whole texts of keys, banks, sheets and review headers built from lines, for the tests
// that draw and mark them.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/codepage.h"
#include "core/text.h"

namespace drill::testing {

// The lines one after another, each followed by `lineEnd`.
inline Text joinLines(std::span<const Text> lines, std::string_view lineEnd = "\r\n") {
  Text out;
  for (const Text& line : lines) {
    out += line;
    out += lineEnd;
  }
  return out;
}

// The same for lines written in UTF-8, converted to code page 936 first.
inline Text gbkLines(const std::vector<std::string>& utf8Lines, std::string_view lineEnd = "\r\n") {
  std::vector<Text> lines;
  lines.reserve(utf8Lines.size());
  for (const std::string& line : utf8Lines) lines.push_back(utf8ToCp936(line));
  return joinLines(lines, lineEnd);
}

// A bank of `lines` lines "q<k>//a<k>//b<k>//c<k>//d<k>" (k from 1), every
// `shortEvery`-th with two answers only (none such when 0), each ending in CR LF.
inline Text bankText(int lines, int shortEvery = 0) {
  Text bank;
  for (int k = 1; k <= lines; ++k) {
    const std::string n = std::to_string(k);
    bank += "q" + n + "//a" + n + "//b" + n;
    if (shortEvery == 0 || k % shortEvery != 0) bank += "//c" + n + "//d" + n;
    bank += "\r\n";
  }
  return bank;
}

// The review header of a sheet on which every answer is right.
inline Text allRightHeader() { return utf8ToCp936("已批阅,你的答案全部正确！\r\n"); }

// The review header of a sheet with answers that are not right: the pupil's answers and
// the correct ones, each list as the header writes it ("2:B,3:,").
inline Text wrongHeader(std::string_view yours, std::string_view correct) {
  return utf8ToCp936("已批阅,你的答案:") + Text(yours) + "\r\n" + utf8ToCp936("已批阅,正确答案:") +
         Text(correct) + "\r\n";
}

}  // namespace drill::testing
