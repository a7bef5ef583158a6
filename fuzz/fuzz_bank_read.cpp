// Fuzzes the reading of a bank and the sheet made from it: a whole file read as text, cut
// into lines, imported, reported on, and formatted into a sheet.
//
// Input: the bytes of the bank file, any values. The decoded text must end where the plain
// walk says (textEnd, TextFile from bytes and from disk alike), the lines must give the text
// back up to their line ends and stay valid when the file value moves, the 导入题目 click
// must load exactly those lines, the report's findings must be the rule's
// (rule::findBankFaults), and the sheet planned from them must be the rule's
// (rule::planSheet, rule::formatSheet, rule::sheetBytes), which gives, for every line with
// enough answers, its block with the answers in some order that keeps summary options
// last, and rejects exactly the others. The tuning is lowered, so that the engines' two
// halves, counting ahead and parts on two threads run on inputs of a few lines.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "convert/bank_file.h"
#include "core/encoding.h"
#include "core/number.h"
#include "core/text.h"
#include "core/text_file.h"
#include "core/texts.h"
#include "core/tuning.h"
#include "fuzz_support.h"
#include "generate/bank_report.h"
#include "generate/bank_report_rule.h"
#include "generate/generation_handlers.h"
#include "generate/import_report.h"
#include "generate/make_sheet.h"
#include "generate/sheet_format.h"
#include "generate/sheet_rule.h"
#include "generate/summary_option.h"
#include "reference_text.h"
#include "support/fake_platform.h"

namespace drill {
namespace {

// The text with every CR LF made a lone LF, left to right.
Text withLfLineEnds(std::string_view text) {
  Text out;
  for (size_t pos = 0; pos < text.size(); ++pos) {
    if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') continue;
    out.push_back(text[pos]);
  }
  return out;
}

void checkLines(const TextFile& file) {
  const std::string_view text = file.text();
  const std::span<const std::string_view> lines = file.lines();
  Text joined;
  size_t lineFeeds = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    FUZZ_CHECK(lines[i].find('\n') == std::string_view::npos);
    // A view into the one buffer, not a copy.
    FUZZ_CHECK(lines[i].data() >= text.data() &&
               lines[i].data() + lines[i].size() <= text.data() + text.size());
    if (i > 0) joined += '\n';
    joined += lines[i];
  }
  for (const char c : text) lineFeeds += c == '\n' ? 1 : 0;
  const bool endsInLineFeed = !text.empty() && text.back() == '\n';
  // Every LF ends a line; a last line without one counts too.
  FUZZ_CHECK(lines.size() == lineFeeds + (text.empty() || endsInLineFeed ? 0 : 1));
  if (endsInLineFeed) joined += '\n';
  FUZZ_CHECK(joined == withLfLineEnds(text));
}

std::vector<std::string> linesOf(const TextFile& file) {
  return std::vector<std::string>(file.lines().begin(), file.lines().end());
}

// The option line of a block, for one order of the shown answers.
Text optionLine(const Settings& settings, const TextList& fields, const std::vector<int>& order) {
  Text line;
  for (size_t j = 0; j < order.size(); ++j) {
    line += concatText(listItem(settings.labels, static_cast<int32_t>(j + 1)),
                       listItem(fields, order[j]), "  ");
  }
  return concatText(line, "\r\n");
}

// Whether `order` keeps every summary option after every other answer, in bank order.
bool keepsSummariesLast(const TextList& fields, const std::vector<int>& order) {
  bool summarySeen = false;
  int lastSummary = 0;
  for (int field : order) {
    if (isSummaryOption(listItem(fields, field))) {
      if (field < lastSummary) return false;
      summarySeen = true;
      lastSummary = field;
    } else if (summarySeen) {
      return false;
    }
  }
  return true;
}

// The sheet, walked block by block against the drawn lines.
void checkSheet(std::span<const std::string_view> lines, const FormattedSheet& sheet,
                const Settings& settings) {
  const int32_t labelCount = listSize(settings.labels);
  std::string_view rest = sheet.text;
  size_t rejected = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const TextList fields = splitText(lines[i], settings.separator);
    if (listSize(fields) < labelCount + 1) {
      FUZZ_CHECK(rejected < sheet.rejectedLines.size());
      FUZZ_CHECK(sheet.rejectedLines[rejected].data() == lines[i].data());
      ++rejected;
      continue;
    }
    const Text head = concatText(intToText(static_cast<int32_t>(i + 1)), ":", listItem(fields, 1),
                                 settings.leftWrap, settings.rightWrap, "\r\n");
    FUZZ_CHECK(rest.starts_with(head));
    rest.remove_prefix(head.size());
    std::vector<int> order;
    for (int field = 2; field <= labelCount + 1; ++field) order.push_back(field);
    bool found = false;
    do {
      if (!keepsSummariesLast(fields, order)) continue;
      const Text candidate = optionLine(settings, fields, order);
      if (rest.starts_with(candidate)) {
        rest.remove_prefix(candidate.size());
        found = true;
        break;
      }
    } while (std::next_permutation(order.begin(), order.end()));
    FUZZ_CHECK(found);
  }
  FUZZ_CHECK(rejected == sheet.rejectedLines.size());
  FUZZ_CHECK(rest.empty());
}

Tuning lowered() {
  Tuning low;
  low.bankLinesForTwoHalves = 16;
  low.drawPositionsForTwoHalves = 16;
  low.sheetLinesForCountingAhead = 16;
  low.sheetLinesPerPart = 5;
  low.sheetPartsAhead = 2;
  return low;
}

void checkFindings(std::span<const std::string_view> lines, const Settings& settings) {
  const BankFindings findings = findBankFaults(lines, settings);
  const BankFindings plain = rule::findBankFaults(lines, settings);
  FUZZ_CHECK(findings.questions == plain.questions);
  for (size_t kind = 0; kind < std::size(findings.lines); ++kind) {
    FUZZ_CHECK(findings.lines[kind] == plain.lines[kind]);
  }
}

}  // namespace
}  // namespace drill

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace drill;
  static const ScopedTuning low(lowered());
  const std::string_view bytes = fuzz::asView(data, size);
  FUZZ_CHECK(textEnd(bytes) == reference::readEnd(bytes).textLength);
  // The text is the file's decoded form, cut where the plain walk says; a code-page-936
  // file is its own decoded form, byte for byte.
  const Encoding encoding = detectEncoding(bytes);
  const Text decoded = decodeText(bytes, encoding);
  if (encoding == Encoding::Cp936) FUZZ_CHECK(decoded == bytes);
  const std::string_view expected =
      std::string_view(decoded).substr(0, reference::readEnd(decoded).textLength);

  TextFile file = TextFile::fromBytes(Bytes(bytes));
  FUZZ_CHECK(file.encoding() == encoding);
  FUZZ_CHECK(file.text() == expected);
  FUZZ_CHECK(file.text().find('\0') == std::string_view::npos);
  checkLines(file);
  FUZZ_CHECK(linesOf(file) == splitLines(expected).items());
  const std::vector<std::string> lines = linesOf(file);
  // The lines point into a buffer that moves with the value, not with the object.
  TextFile moved = std::move(file);
  FUZZ_CHECK(linesOf(moved) == lines);
  checkLines(moved);

  static const std::string path = fuzz::scratchFile("bank.txt");
  fuzz::writeWholeFile(path, bytes);
  const FileName name = FileName::fromNative(path);
  const FileResult<TextFile> disk = readTextFile(name);
  FUZZ_CHECK(disk.ok() && disk.value().text() == expected);

  testing::FakePlatform platform;
  platform.dialogAnswers.push_back({true, path, {}});
  PickedFolder folder(FileName::fromNative(fuzz::scratchFolder().string()));
  GenerationState state;
  importQuestionBank(platform, folder, state);
  // A file in our line format is the bank as it stands; any other is converted once, and
  // the output box shows the import report of what was converted.
  const BankFile converted = bankFromFile(TextFile::fromBytes(Bytes(bytes)), Settings());
  if (converted.conversion.format == BankFormat::Lines) FUZZ_CHECK(linesOf(state.bank) == lines);
  FUZZ_CHECK(linesOf(state.bank) == linesOf(converted.bank));
  FUZZ_CHECK(platform.dialogCalls.size() == 1);
  // A text that starts as a Word file, a PDF or a picture does is refused with a message.
  if (converted.conversion.format == BankFormat::Document) {
    FUZZ_CHECK(state.bank.empty() && platform.messages.size() == 1);
    FUZZ_CHECK(platform.texts[Control::提示编辑框] == texts::defaultStatus);
    return 0;
  }
  FUZZ_CHECK(platform.texts[Control::提示编辑框] == texts::fileRead);
  FUZZ_CHECK(platform.texts[Control::抽提数编辑框] ==
             intToText(static_cast<int32_t>(state.bank.lines().size())));
  FUZZ_CHECK(platform.messages.empty());
  FUZZ_CHECK(platform.texts[Control::样本编辑框] == importReport(converted, Settings()).text);

  // The report lists every line at most once per kind, in order, inside the bank.
  const BankFindings findings = findBankFaults(state.bank.lines(), Settings());
  for (const std::vector<int32_t>& found : findings.lines) {
    FUZZ_CHECK(std::is_sorted(found.begin(), found.end()));
    FUZZ_CHECK(std::adjacent_find(found.begin(), found.end()) == found.end());
    for (int32_t line : found) FUZZ_CHECK(line >= 1 && line <= findings.questions);
  }
  // What the report finds is what the rule finds, under other settings too.
  checkFindings(state.bank.lines(), Settings());
  Settings twoByF;
  twoByF.labels = TextList({"A:", "B:"});
  twoByF.separator = "F";
  checkFindings(state.bank.lines(), twoByF);

  // The whole bank as one sheet, planned and formatted as the 生成习题 click does it.
  RandomSource random([size] { return static_cast<uint32_t>(size); });
  Settings settings;
  const size_t bankLines = state.bank.lines().size();
  settings.questionsPerSheet = static_cast<int32_t>(bankLines);
  RandomSource plainRandom = random;  // the clock is held, so a copy draws the same
  const SheetPlan plan = planSheet(state.bank, settings, random);
  const SheetPlan plain = rule::planSheet(state.bank, settings, plainRandom);
  FUZZ_CHECK(plan.drawnLines.size() == bankLines);
  FUZZ_CHECK(plan.drawnLines.size() == plain.drawnLines.size());
  for (size_t k = 0; k < plan.drawnLines.size(); ++k) {
    FUZZ_CHECK(plan.drawnLines[k].data() == plain.drawnLines[k].data());
  }
  FUZZ_CHECK(plan.rejectedLines == plain.rejectedLines);
  FUZZ_CHECK(random.state() == plainRandom.state());
  FUZZ_CHECK(random.seedCounter() == plainRandom.seedCounter());

  // The rule's sheet has a block for every usable line, answers in an order that keeps
  // summary options last, and leaves out the rest.
  RandomSource twin = random;
  const FormattedSheet sheet = rule::formatSheet(plain.drawnLines, plain.settings, plainRandom);
  checkSheet(plain.drawnLines, sheet, plain.settings);
  FUZZ_CHECK(plain.rejectedLines == sheet.rejectedLines);
  // The engine's sheet, whole and in parts, is the rule's.
  RandomSource parts = random;
  const FormattedSheet fast = formatSheet(plan.drawnLines, plan.settings, random);
  FUZZ_CHECK(fast.text == sheet.text);
  FUZZ_CHECK(fast.rejectedLines == sheet.rejectedLines);
  FUZZ_CHECK(sheetBytes(plan, parts) == rule::sheetBytes(plain, twin));
  FUZZ_CHECK(parts.state() == twin.state() && parts.seedCounter() == twin.seedCounter());
  return 0;
}
