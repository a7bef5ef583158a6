// The import report, the engine: rule::findBankFaults (bank_report_rule.cpp) written for
// speed. A large bank is walked in two halves at once; folded forms are made only for
// texts that fold, in buffers kept from line to line; questions asked more than once are
// found by one hash each, and only their lines are compared on their texts.
#include "generate/bank_report.h"

#include <algorithm>
#include <bit>
#include <string>
#include <tuple>

#include "core/list.h"
#include "core/memory_hint.h"
#include "core/number.h"
#include "core/side_by_side.h"
#include "core/texts.h"
#include "core/tuning.h"
#include "generate/bank_report_rule.h"

namespace drill {
namespace {

constexpr size_t kListedLines = 10;

std::string_view titleOf(BankFault fault) {
  switch (fault) {
    case BankFault::TooFewAnswers:
      return texts::reportTooFewAnswers;
    case BankFault::RepeatedAnswers:
      return texts::reportRepeatedAnswers;
    case BankFault::ConflictingAnswers:
      return texts::reportConflictingAnswers;
    case BankFault::NoSeparator:
      return texts::reportNoSeparator;
    case BankFault::AnswerBracket:
      return texts::reportAnswerBracket;
  }
  return {};
}

// Whether two of the texts are equal; `scratch` is kept between calls for long lists.
bool hasRepeat(std::span<const std::string_view> texts, std::vector<std::string_view>& scratch) {
  if (texts.size() <= 16) {
    for (size_t f = 1; f < texts.size(); ++f) {
      for (size_t g = 0; g < f; ++g) {
        if (texts[g] == texts[f]) return true;
      }
    }
    return false;
  }
  scratch.assign(texts.begin(), texts.end());
  std::sort(scratch.begin(), scratch.end());
  return std::adjacent_find(scratch.begin(), scratch.end()) != scratch.end();
}

// A question by the hash of its folded form: the questions asked more than once are
// found without copying a bank of a million lines.
struct Asked {
  size_t question;
  int32_t line;
};

// What one walk over a run of a bank's lines finds: the line faults, and every
// question's hash, in line order.
struct LineScan {
  std::vector<int32_t> lines[kBankFindingKinds];
  std::vector<Asked> asked;
};

// Walks `lines`, the first of which is line `firstNumber` of the bank.
LineScan scanLines(std::span<const std::string_view> lines, int32_t firstNumber,
                   const Settings& settings) {
  LineScan scan;
  auto add = [&](BankFault fault, int32_t line) {
    scan.lines[static_cast<int>(fault)].push_back(line);
  };
  const size_t labelCount = static_cast<size_t>(listSize(settings.labels));
  reserveOnHugePages(scan.asked, lines.size());
  const std::hash<std::string_view> hash;
  const Text left = normalizeQuestion(settings.leftWrap);
  const Text right = normalizeQuestion(settings.rightWrap);
  const Text letters = rule::answerLetters(settings);

  // The question, the answers a sheet shows, and one more field to tell whether there
  // are enough; the line is cut no further. Folded forms are made only for texts that
  // fold, in buffers kept from line to line.
  std::vector<std::string_view> fields(std::max<size_t>(labelCount + 1, 2));
  std::vector<std::string_view> shown(labelCount), sorted;
  std::vector<Text> folded(labelCount + 1);
  auto foldedForm = [&](std::string_view text, size_t slot, Text (*fold)(std::string_view)) {
    if (isComparedForm(text)) return text;
    folded[slot] = fold(text);
    return std::string_view(folded[slot]);
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    const int32_t number = firstNumber + static_cast<int32_t>(i);
    const std::string_view line = lines[i];
    const size_t fieldCount =
        settings.separator.empty() ? 0 : splitTextInto(line, settings.separator, fields);
    // A separator cuts the line in two, or ends it ("q//" is one field).
    if (line.empty() || fieldCount == 0 || (fieldCount == 1 && fields[0].size() == line.size())) {
      add(BankFault::NoSeparator, number);
      continue;
    }
    if (fieldCount < labelCount + 1) add(BankFault::TooFewAnswers, number);

    // Only the answers a sheet shows can be confused with each other. There are seldom
    // more than a few: each is compared with those before it, and a long list is sorted.
    const size_t shownCount = std::min(fieldCount - 1, labelCount);
    for (size_t f = 0; f < shownCount; ++f) {
      shown[f] = foldedForm(fields[f + 1], f, normalizeAnswer);
    }
    if (hasRepeat(std::span(shown).first(shownCount), sorted)) {
      add(BankFault::RepeatedAnswers, number);
    }

    const std::string_view question = foldedForm(fields[0], labelCount, normalizeQuestion);
    // Most questions hold no left wrap at all, which one search of its bytes tells.
    if (!left.empty() && question.find(left) != std::string_view::npos &&
        rule::holdsFoldedAnswerBracket(question, left, right, letters)) {
      add(BankFault::AnswerBracket, number);
    }
    if (fieldCount >= 2) scan.asked.push_back({hash(question), number});
  }
  return scan;
}

// The questions whose hashes may be met more than once, from all scans: those in the
// buckets (by the hash's low bits) that two or more questions fall into. With some
// sixteen buckets a question, that is a few questions in a hundred, and only those are
// sorted by hash; a sort of them all would miss the cache at every level.
std::vector<Asked> askedInSharedBuckets(std::span<const LineScan> scans) {
  size_t questions = 0;
  for (const LineScan& scan : scans) questions += scan.asked.size();
  const size_t buckets = std::bit_ceil(std::max<size_t>(64, 16 * questions));
  std::vector<uint64_t> met(buckets / 64), shared(buckets / 64);
  auto bit = [&](const Asked& a) { return a.question & (buckets - 1); };
  for (const LineScan& scan : scans) {
    for (const Asked& a : scan.asked) {
      const size_t b = bit(a);
      const uint64_t mask = uint64_t{1} << (b % 64);
      if ((met[b / 64] & mask) != 0) shared[b / 64] |= mask;
      met[b / 64] |= mask;
    }
  }
  std::vector<Asked> repeated;
  for (const LineScan& scan : scans) {
    for (const Asked& a : scan.asked) {
      const size_t b = bit(a);
      if ((shared[b / 64] >> (b % 64) & 1) != 0) repeated.push_back(a);
    }
  }
  return repeated;
}

// The lines (numbers) of a question asked more than once, compared on their texts so
// that a clash of hashes never reports a line: those of one folded question whose folded
// answers differ are added to `conflicting`.
void findConflicts(std::span<const std::string_view> lines, std::span<const int32_t> group,
                   const Settings& settings, std::vector<int32_t>& conflicting) {
  struct Folded {
    Text question, answer;
    int32_t line;
  };
  std::vector<Folded> folded;
  folded.reserve(group.size());
  std::string_view fields[2];
  for (const int32_t line : group) {
    splitTextInto(lines[static_cast<size_t>(line - 1)], settings.separator, fields);
    folded.push_back({normalizeQuestion(fields[0]), normalizeAnswer(fields[1]), line});
  }
  std::sort(folded.begin(), folded.end(), [](const Folded& x, const Folded& y) {
    return std::tie(x.question, x.answer) < std::tie(y.question, y.answer);
  });
  // A run of one question conflicts when its first and last answers differ.
  for (size_t first = 0; first < folded.size();) {
    size_t last = first;
    while (last + 1 < folded.size() && folded[last + 1].question == folded[first].question) {
      ++last;
    }
    if (folded[first].answer != folded[last].answer) {
      for (size_t k = first; k <= last; ++k) conflicting.push_back(folded[k].line);
    }
    first = last + 1;
  }
}

}  // namespace

bool BankFindings::clean() const {
  for (const BankFault fault : {BankFault::TooFewAnswers, BankFault::RepeatedAnswers,
                                BankFault::ConflictingAnswers, BankFault::NoSeparator}) {
    if (!lines[static_cast<int>(fault)].empty()) return false;
  }
  return true;
}

bool BankFindings::nothingFound() const {
  return clean() && lines[static_cast<int>(BankFault::AnswerBracket)].empty();
}

BankFindings findBankFaults(std::span<const std::string_view> lines, const Settings& settings) {
  // A large bank is walked in two halves at once; each half's findings are in line order.
  std::vector<LineScan> scans(lines.size() >= tuning().bankLinesForTwoHalves ? 2 : 1);
  if (scans.size() == 1) {
    scans[0] = scanLines(lines, 1, settings);
  } else {
    const size_t half = lines.size() / 2;
    runSideBySide([&] { scans[0] = scanLines(lines.first(half), 1, settings); },
                  [&] {
                    scans[1] =
                        scanLines(lines.subspan(half), static_cast<int32_t>(half) + 1, settings);
                  });
  }

  BankFindings findings;
  findings.questions = static_cast<int32_t>(lines.size());
  for (int kind = 0; kind < kBankFindingKinds; ++kind) {
    for (LineScan& scan : scans) {
      std::vector<int32_t>& found = findings.lines[kind];
      found.insert(found.end(), scan.lines[kind].begin(), scan.lines[kind].end());
      scan.lines[kind] = {};
    }
  }

  // Each group of equal hashes with more than one line is a question that may have
  // been asked again.
  std::vector<Asked> repeated = askedInSharedBuckets(scans);
  std::sort(repeated.begin(), repeated.end(),
            [](const Asked& x, const Asked& y) { return x.question < y.question; });
  std::vector<int32_t>& conflicting =
      findings.lines[static_cast<int>(BankFault::ConflictingAnswers)];
  std::vector<int32_t> group;
  for (size_t first = 0; first < repeated.size();) {
    group.clear();
    size_t next = first;
    for (; next < repeated.size() && repeated[next].question == repeated[first].question; ++next) {
      group.push_back(repeated[next].line);
    }
    if (group.size() > 1) findConflicts(lines, group, settings, conflicting);
    first = next;
  }
  std::sort(conflicting.begin(), conflicting.end());
  return findings;
}

Text formatBankReport(const BankFindings& findings) {
  if (findings.nothingFound()) {
    return concatText(texts::reportCleanStart, intToText(findings.questions),
                      texts::reportCleanEnd);
  }
  Text report;
  for (int kind = 0; kind < kBankFindingKinds; ++kind) {
    const std::vector<int32_t>& found = findings.lines[kind];
    if (found.empty()) continue;
    report += concatText(titleOf(static_cast<BankFault>(kind)),
                         intToText(static_cast<int32_t>(found.size())), texts::reportLines);
    for (size_t i = 0; i < found.size() && i < kListedLines; ++i) {
      if (i > 0) report += ",";
      report += intToText(found[i]);
    }
    if (found.size() > kListedLines) report += texts::reportMore;
    report += concatText(texts::reportLineEnd, "\r\n");
  }
  return report;
}

Text bankReport(std::span<const std::string_view> lines, const Settings& settings) {
  return formatBankReport(findBankFaults(lines, settings));
}

}  // namespace drill
