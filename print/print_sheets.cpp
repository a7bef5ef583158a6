// The print version of a run; see print_sheets.h.
#include "print/print_sheets.h"

#include <algorithm>
#include <map>

#include "check/mark_answers.h"
#include "core/codepage.h"
#include "core/html_text.h"
#include "core/list.h"
#include "core/number.h"
#include "core/texts.h"

namespace drill {
namespace {

// Questions of a key table: more would not fit the width of an A4 page at 14 pt.
constexpr size_t kKeyColumns = 20;

// Where a question line's number ends (the position of its ":"), or npos.
size_t numberEnd(std::string_view line) {
  // At least one digit must come first, followed directly by ":". So "12:3+4" gives 2, while ":x",
  // "12" and "a1:" give npos.
  size_t digits = 0;
  while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
  return digits > 0 && digits < line.size() && line[digits] == ':' ? digits
                                                                   : std::string_view::npos;
}

// Splits an option line before each label after the first, found as two spaces followed by that
// label, searching only after the previous label. Each option keeps its own label. With labels
// A:,B:, the line "A:8  B:7  " gives {"A:8", "B:7"}: "  B:" is found at 3, so the first option is
// line[0,3), and the rest starts at 5.
std::vector<Text> cutOptions(std::string_view line, const Settings& settings) {
  const std::vector<Text>& labels = settings.labels.items();
  // A line that does not start with the first label is kept whole as a single option.
  if (labels.empty() || labels[0].empty() || !line.starts_with(labels[0])) {
    return {Text(line)};
  }
  std::vector<Text> options;
  size_t start = 0;
  size_t from = labels[0].size();
  // The first empty label, or the first label not found, ends the cutting; whatever is left
  // becomes the last option.
  for (size_t k = 1; k < labels.size() && !labels[k].empty(); ++k) {
    const int32_t found = findText(line.substr(from), concatText("  ", labels[k]));
    if (found < 1) break;
    // The arithmetic treats findText's result as counting from 1, which is why a result below 1
    // above ends the search.
    const size_t at = from + static_cast<size_t>(found) - 1;
    options.emplace_back(line.substr(start, at - start));
    start = at + 2;
    from = start + labels[k].size();
  }
  std::string_view last = line.substr(start);
  // Only one trailing pair of spaces, the one after the last option, is removed.
  if (last.ends_with("  ")) last.remove_suffix(2);
  options.emplace_back(last);
  return options;
}

// How many columns a question's options take: four (or as many as it has) when the
// longest is short, two when it is of middle length, else one a line. Bytes measure the
// printed width: a Chinese character is two bytes and about two letters wide.
size_t optionColumns(const std::vector<Text>& options) {
  size_t widest = 0;
  for (const Text& option : options) widest = std::max(widest, option.size());
  // A byte count of 16 or less gives four columns, or fewer if there are fewer options: three
  // options of up to 16 bytes give three. A longest option of 20 bytes gives two columns, and one
  // of 40 bytes gives one.
  if (widest <= 16) return std::min<size_t>(options.size(), 4);
  if (widest <= 34) return std::min<size_t>(options.size(), 2);
  return 1;
}

void appendQuestion(Text& out, const PrintQuestion& question, const Settings& settings) {
  out += "<div class=\"q\"><p class=\"qt\">";
  out += concatText(htmlEscape(question.number), ":");
  const Text brackets = concatText(settings.leftWrap, settings.rightWrap);
  std::string_view text = question.question;
  // Only a question ending in the empty pair leftWrap+rightWrap, such as "()", gets a printed
  // blank: the pair is drawn around an empty span that the style widens to 3em. With both wraps
  // empty, nothing is matched.
  if (!brackets.empty() && text.ends_with(brackets)) {
    text.remove_suffix(brackets.size());
    out += concatText(htmlEscape(text), htmlEscape(settings.leftWrap), "<span class=\"blank\">",
                      "</span>", htmlEscape(settings.rightWrap));
  } else {
    out += htmlEscape(text);
  }
  out += "</p>";
  for (const std::vector<Text>& options : question.optionLines) {
    // The "c<n>" class selects one of the grids .c1 to .c4 in kStyle; optionColumns never returns
    // more than 4.
    out += concatText("<div class=\"opts c",
                      intToText(static_cast<int32_t>(optionColumns(options))), "\">");
    for (const Text& option : options) out += concatText("<span>", htmlEscape(option), "</span>");
    out += "</div>";
  }
  out += "</div>\n";
}

void appendField(Text& out, std::string_view label, std::string_view value) {
  out += concatText("<span class=\"field\">", label, "<span class=\"line\">", htmlEscape(value),
                    "</span></span>");
}

void appendSheet(Text& out, const PrintVersion& version, const Settings& settings) {
  out +=
      concatText("<section class=\"sheet\">\n<h1>", texts::printTitle, " <span class=\"version\">",
                 texts::printVersion, " ", htmlEscape(version.version), "</span></h1>\n");
  out += "<p class=\"head\">";
  appendField(out, texts::printName, version.name);
  // The class and score fields are left empty, for writing in by hand.
  appendField(out, texts::printClass, "");
  appendField(out, texts::printNumber, version.number);
  appendField(out, texts::printScore, "");
  out += "</p>\n";
  for (const PrintQuestion& question : printQuestions(version.sheetText, settings)) {
    appendQuestion(out, question, settings);
  }
  out += "</section>\n";
}

// The key: tables of at most kKeyColumns question numbers each, every version a row.
// The numbers are those of all versions together, in number order; a version without
// one leaves its cell empty.
void appendKey(Text& out, const std::vector<KeyRow>& key) {
  // The map is keyed by each number's value, which orders the columns numerically and merges a
  // number shared by several versions; emplace keeps the first text seen for each value.
  std::map<int32_t, Text> numbers;
  for (const KeyRow& row : key) {
    for (const auto& [number, letter] : row.letters) numbers.emplace(textToInt(number), number);
  }
  std::vector<Text> columns;
  for (auto& [value, number] : numbers) columns.push_back(number);
  std::vector<std::map<Text, Text>> letters;
  for (const KeyRow& row : key) letters.emplace_back(row.letters.begin(), row.letters.end());

  out += concatText("<section class=\"key\">\n<h1>", texts::printKey, "</h1>\n");
  // Each table holds up to kKeyColumns numbers: 45 numbers give tables of 20, 20 and 5 columns,
  // each table listing every version.
  for (size_t first = 0; first < columns.size(); first += kKeyColumns) {
    const size_t end = std::min(columns.size(), first + kKeyColumns);
    out += concatText("<table>\n<thead><tr><th>", texts::printKeyVersion, "</th>");
    for (size_t c = first; c < end; ++c) out += concatText("<th>", htmlEscape(columns[c]), "</th>");
    out += "</tr></thead>\n<tbody>\n";
    for (size_t r = 0; r < key.size(); ++r) {
      out += concatText("<tr><th>", htmlEscape(key[r].version), "</th>");
      for (size_t c = first; c < end; ++c) {
        const auto found = letters[r].find(columns[c]);
        out +=
            concatText("<td>", found == letters[r].end() ? "" : htmlEscape(found->second), "</td>");
      }
      out += "</tr>\n";
    }
    out += "</tbody>\n</table>\n";
  }
  out += "</section>\n";
}

// Each sheet after the first, and the key, starts on a new page; a question and its options are
// never split across pages. pre-wrap keeps the sheet's runs of spaces.
constexpr std::string_view kStyle = R"(<style>
@page { size: A4; margin: 15mm; }
body { margin: 0; font-family: "Microsoft YaHei", SimSun, "WenQuanYi Micro Hei", "Noto Sans CJK SC", sans-serif; font-size: 14pt; line-height: 1.5; color: #000; }
h1 { font-size: 16pt; margin: 0 0 4pt; }
.version { font-weight: normal; margin-left: 1em; }
.sheet + .sheet, .key { break-before: page; }
.head { margin: 0 0 10pt; }
.field { display: inline-block; margin-right: 12pt; }
.line { display: inline-block; min-width: 5em; border-bottom: 1px solid #000; padding: 0 4pt; }
.q { break-inside: avoid; margin: 0 0 8pt; }
.qt { margin: 0; white-space: pre-wrap; }
.blank { display: inline-block; min-width: 3em; }
.opts { display: grid; column-gap: 12pt; padding-left: 2em; white-space: pre-wrap; }
.c1 { grid-template-columns: 1fr; }
.c2 { grid-template-columns: repeat(2, 1fr); }
.c3 { grid-template-columns: repeat(3, 1fr); }
.c4 { grid-template-columns: repeat(4, 1fr); }
table { border-collapse: collapse; margin: 0 0 12pt; break-inside: auto; }
tr { break-inside: avoid; }
th, td { border: 1px solid #000; padding: 1pt 2pt; text-align: center; }
td { width: 1.4em; }
tr > th:first-child { min-width: 5em; max-width: 9em; overflow-wrap: anywhere; }
tbody th { text-align: left; font-weight: normal; }
</style>
)";

}  // namespace

std::vector<PrintQuestion> printQuestions(std::string_view sheetText, const Settings& settings) {
  std::vector<PrintQuestion> questions;
  for (const std::string_view line : splitLineViews(sheetText)) {
    // A numbered line starts a question, and everything after the colon, brackets included, is its
    // text. Later non-blank lines become that question's option lines. Blank lines, and lines
    // before the first question, are dropped.
    if (const size_t colon = numberEnd(line); colon != std::string_view::npos) {
      questions.push_back({Text(line.substr(0, colon)), Text(line.substr(colon + 1)), {}});
    } else if (!questions.empty() && !trimBlanksView(line).empty()) {
      questions.back().optionLines.push_back(cutOptions(line, settings));
    }
  }
  return questions;
}

std::vector<KeyRow> answerKey(std::span<const PrintVersion> versions, std::string_view keyText,
                              const Settings& settings) {
  std::vector<std::string_view> sheetTexts;
  for (const PrintVersion& version : versions) sheetTexts.push_back(version.sheetText);
  // Every version is marked against keyText in one call; marks[v] belongs to versions[v]. A
  // question with no right letter shows unmarkedLetter in the key.
  const std::vector<SheetMarks> marks = markClass(keyText, sheetTexts, settings);
  std::vector<KeyRow> key;
  for (size_t v = 0; v < versions.size(); ++v) {
    KeyRow row{versions[v].version, {}};
    for (const QuestionMark mark : marks[v].questions) {
      row.letters.emplace_back(Text(mark.number), mark.rightLetter.empty()
                                                      ? Text(texts::unmarkedLetter)
                                                      : Text(mark.rightLetter));
    }
    key.push_back(std::move(row));
  }
  return key;
}

std::string printHtml(std::span<const PrintVersion> versions, std::string_view keyText,
                      const Settings& settings) {
  Text out = concatText(
      "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n<title>",
      texts::printFileStem, "</title>\n", kStyle, "</head>\n<body>\n");
  for (const PrintVersion& version : versions) appendSheet(out, version, settings);
  appendKey(out, answerKey(versions, keyText, settings));
  out += "</body>\n</html>\n";
  // The page is built in the inner form and converted once at the end, matching the utf-8 charset
  // it declares.
  return innerToUtf8(out);
}

}  // namespace drill
