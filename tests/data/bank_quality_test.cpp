// The built-in bank as compiled into the program: every rule that keeps it markable and
// readable holds, the import report finds nothing, it matches its readable sources, and a
// whole sheet drawn from it comes back all right when answered right.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "check/handlers.h"
#include "check/sheet_reader.h"
#include "core/codepage.h"
#include "core/file.h"
#include "core/list.h"
#include "core/number.h"
#include "core/picked_folder.h"
#include "core/settings.h"
#include "core/text.h"
#include "data/default_bank.h"
#include "generate/bank_report.h"
#include "generate/handlers.h"
#include "generate/random_source.h"
#include "generate/sheet_format.h"
#include "support/fake_platform.h"
#include "support/temp_files.h"

namespace drill {
namespace {

using testing::FakePlatform;
using testing::gbk;
using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

constexpr int kBankLines = 933;
constexpr size_t kMaxLineBytes = 280;

std::vector<std::string_view> bankLines() {
  std::vector<std::string_view> lines;
  std::string_view bank = defaultBank();
  while (!bank.empty()) {
    const size_t end = bank.find("\r\n");
    if (end == std::string_view::npos) {
      ADD_FAILURE() << "the last line has no CR LF";
      break;
    }
    lines.push_back(bank.substr(0, end));
    bank.remove_prefix(end + 2);
  }
  return lines;
}

TEST(BuiltInBank, KeepsEveryRuleOfAMarkableBank) {
  const std::string_view bank = defaultBank();
  EXPECT_EQ(bank.find('\0'), std::string_view::npos);
  EXPECT_EQ(bank.find('\x1a'), std::string_view::npos);
  const std::vector<std::string_view> lines = bankLines();
  ASSERT_EQ(static_cast<int>(lines.size()), kBankLines);

  const Text labels[] = {"A:", "B:", "C:", "D:"};
  std::set<Text> questions;
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string_view line = lines[n];
    SCOPED_TRACE("line " + std::to_string(n + 1) + ": " + cp936ToUtf8(line));
    EXPECT_FALSE(line.empty());
    EXPECT_LE(line.size(), kMaxLineBytes);
    EXPECT_EQ(line.find_first_of("\r\n"), std::string_view::npos);
    // Every byte sequence is real code page 936 text.
    EXPECT_EQ(cp936ToUtf8(line).find("\xEF\xBF\xBD"), std::string::npos);

    const TextList fields = splitText(line, "//");
    ASSERT_EQ(listSize(fields), 5);
    for (const Text& field : fields.items()) {
      EXPECT_FALSE(field.empty());
      EXPECT_EQ(field.find("  "), Text::npos) << "two adjacent spaces cut an option short";
      EXPECT_NE(field.front(), ' ');
      EXPECT_NE(field.back(), ' ');
    }

    const Text& question = listItem(fields, 1);
    const Text folded = toHalfWidth(question);
    EXPECT_FALSE(folded.ends_with(")")) << "the answer brackets must be the last pair";
    EXPECT_EQ(folded.find("(("), Text::npos);
    EXPECT_EQ(folded.find("))"), Text::npos);
    EXPECT_TRUE(questions.insert(normalizeQuestion(question)).second) << "question repeats";

    std::set<Text> answers;
    for (int i = 2; i <= 5; ++i) {
      const Text& answer = listItem(fields, i);
      EXPECT_EQ(toUpperText(answer), answer) << "lower-case letters in " << cp936ToUtf8(answer);
      EXPECT_EQ(toHalfWidth(answer), answer) << "full-width forms in " << cp936ToUtf8(answer);
      for (const Text& label : labels) EXPECT_EQ(findText(answer, label), -1);
      answers.insert(normalizeAnswer(answer));
    }
    EXPECT_EQ(answers.size(), 4u) << "answers are not all different";
  }
}

// The bank's readable sources (UTF-8, one file per topic, "#" headings) are what is
// compiled in, in file-name order.
TEST(BuiltInBank, IsBuiltFromItsSources) {
  std::vector<std::filesystem::path> sources;
  for (const auto& entry : std::filesystem::directory_iterator(DRILL_BANK_SOURCES))
    if (entry.path().extension() == ".txt") sources.push_back(entry.path());
  std::sort(sources.begin(), sources.end());
  ASSERT_FALSE(sources.empty());

  Text expected;
  for (const auto& source : sources) {
    std::ifstream in(source);
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line.starts_with("#")) continue;
      expected += utf8ToCp936(line) + "\r\n";
    }
  }
  EXPECT_TRUE(expected == defaultBank()) << "run: python3 scripts/bank.py build";
}

// What the teacher is told on import: nothing to mend in the bank the program brings.
TEST(BuiltInBank, TheImportReportFindsNothing) {
  const std::vector<std::string_view> lines = bankLines();
  const BankFindings findings = findBankFaults(lines, Settings());
  EXPECT_EQ(findings.questions, kBankLines);
  const char* kinds[] = {"too few answers", "repeated answers", "conflicting answers",
                         "no separator"};
  for (int kind = 0; kind < 4; ++kind) {
    SCOPED_TRACE(kinds[kind]);
    for (int32_t line : findings.lines[kind]) {
      ADD_FAILURE() << "line " << line << ": " << cp936ToUtf8(lines[static_cast<size_t>(line - 1)]);
    }
  }
  EXPECT_EQ(formatBankReport(findings), gbk("题库共933题,未发现问题."));
}

TEST(BuiltInBank, CancelledImportLoadsAllOfIt) {
  const TempFolder start;
  FakePlatform platform;
  PickedFolder folder(FileName::fromNative(start.path().string()));
  GenerationState state;
  importQuestionBank(platform, folder, state);
  EXPECT_EQ(static_cast<int>(state.bank.lines().size()), kBankLines);
  EXPECT_TRUE(state.bank.text() == defaultBank());
  EXPECT_EQ(platform.texts[Control::抽提数编辑框], intToText(kBankLines));
  EXPECT_EQ(platform.texts[Control::提示编辑框], gbk("已导入默认"));
  EXPECT_EQ(platform.texts[Control::样本编辑框], gbk("题库共933题,未发现问题."));
}

// A sheet of the whole bank, answered right by looking every question up in the bank,
// marked against the bank's own text: every question must be found and judged right.
TEST(BuiltInBank, AWholeSheetAnsweredRightIsMarkedAllRight) {
  const TempFolder scratch;
  const std::filesystem::path& folder = scratch.path();

  FakePlatform platform;
  RandomSource random([&] { return platform.tickCount(); });
  const std::vector<std::string_view> lines = bankLines();
  const FormattedSheet formatted = formatSheet(lines, Settings(), random);
  ASSERT_TRUE(formatted.rejectedLines.empty());
  const std::filesystem::path sheet = folder / "打乱的习题[1].txt";
  ASSERT_TRUE(writeFileBytes(FileName::fromNative(sheet.string()), formatted.text));
  const TextList sheetLines = splitText(readBytes(sheet), "\r\n");
  ASSERT_EQ(listSize(sheetLines), 2 * kBankLines);

  // Question i of the sheet is bank line i; its right letter is the label of field 2.
  Text answered;
  const Text letters = "ABCD";
  for (int i = 1; i <= kBankLines; ++i) {
    const Text& questionLine = listItem(sheetLines, 2 * i - 1);
    const Text& optionLine = listItem(sheetLines, 2 * i);
    const TextList fields = splitText(lines[static_cast<size_t>(i - 1)], "//");
    Text letter;
    for (int j = 0; j < 4; ++j) {
      const Text option = Text(1, letters[j]) + ":" + listItem(fields, 2) + "  ";
      const int32_t at = findText(optionLine, option);
      if (at == 1 || (at > 1 && optionLine[at - 2] == ' ')) letter = Text(1, letters[j]);
    }
    SCOPED_TRACE(cp936ToUtf8(questionLine));
    ASSERT_FALSE(letter.empty());
    ASSERT_TRUE(questionLine.ends_with("()"));
    answered +=
        questionLine.substr(0, questionLine.size() - 1) + letter + ")\r\n" + optionLine + "\r\n";
  }
  writeBytes(sheet, answered);
  writeBytes(folder / "key.txt", defaultBank());

  PickedFolder picked(FileName::fromNative(folder.string()));
  platform.dialogAnswers = {{true, (folder / "key.txt").string(), {}}, {true, sheet.string(), {}}};
  markSheet(platform, picked);
  EXPECT_TRUE(readBytes(sheet) == gbk("已批阅,你的答案全部正确！") + "\r\n" + answered);
  EXPECT_TRUE(platform.messages.empty());
}

}  // namespace
}  // namespace drill
