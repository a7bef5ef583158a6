// Summary options such as "以上都对", which refer to the options above them and so must
// stay after them on a sheet. The rule in one place: the table of wordings and the match
// (summary_option.cpp). The sheet engine asks a quick test that gives the same answers
// without folding most answers (isSummaryOptionFast, internal/sheet_engine.h).
#pragma once

#include <span>
#include <string_view>

namespace drill {

// How a summary option is recognised: its text starts with, or is exactly, `text`.
struct SummaryRule {
  enum class Match { Prefix, Whole } match;
  std::string_view text;
};

// The rules, in one table.
std::span<const SummaryRule> summaryRules();

// True when `answer`, without surrounding blanks and after the half-width fold, starts
// with "以上" or "上述", with "其他", "其它" or "其余" followed by "选项", "都" or "均",
// or is one of "都对", "都不对", "都错", "都是", "都不是", "都正确", "都不正确", "均正确",
// "均不正确", "全对", "全错", "全都对", "全都错", "全部正确", "全部错误".
// Example: isSummaryOption(" 以上都对") == true; isSummaryOption("其他选项均可") == true.
bool isSummaryOption(std::string_view answer);

}  // namespace drill
