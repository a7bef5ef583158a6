// Whole texts of keys, banks and sheets built from lines, for the tests that mark them.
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

}  // namespace drill::testing
