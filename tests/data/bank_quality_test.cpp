// The built-in bank as compiled into the program: every rule that keeps it markable and
// readable holds, no question gives its own answer away, the import report finds nothing,
// it matches its readable sources, and a whole sheet drawn from it comes back all right
// when answered right.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "check/marking_handler.h"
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
#include "generate/generation_handlers.h"
#include "generate/random_source.h"
#include "generate/sheet_format.h"
#include "support/handler_files.h"
#include "support/text_lines.h"

namespace drill {
namespace {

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

// A question gives its answer away when it points a pupil at the correct answer and at no
// wrong one. The same rule as giveaway() in scripts/bank.py: keep the two alike.

std::u32string codePoints(std::string_view utf8) {
  std::u32string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (size_t k = 1; k < length && i + k < utf8.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    out.push_back(c);
    i += length;
  }
  return out;
}

bool isHan(char32_t c) {
  return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF);
}

bool isWordChar(char32_t c) {
  return isHan(c) || (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') ||
         (c >= U'a' && c <= U'z');
}

// The parts of an option that, seen in a question, point at it: the whole option, its
// first character when that is a Chinese character (what tells 京胡 from 二胡), and every
// run of two or more letters, digits and Chinese characters that holds a Chinese
// character. Other single characters, and runs across punctuation, say too little.
std::set<std::u32string> cues(const std::u32string& option) {
  std::set<std::u32string> found{option};
  if (!option.empty() && isHan(option.front())) found.insert(option.substr(0, 1));
  for (size_t i = 0; i < option.size(); ++i) {
    if (!isWordChar(option[i])) continue;
    bool han = isHan(option[i]);
    for (size_t j = i + 1; j < option.size() && isWordChar(option[j]); ++j) {
      han = han || isHan(option[j]);
      if (han) found.insert(option.substr(i, j - i + 1));
    }
  }
  return found;
}

// Whether the question of a bank line (code page 936) gives away its correct answer: a
// cue of an option points at it when the question holds the cue and no other option does.
bool givesAnswerAway(std::string_view line) {
  const TextList fields = splitText(line, "//");
  const auto folded = [](std::string_view text) {
    return codePoints(cp936ToUtf8(toUpperText(toHalfWidth(text))));
  };
  const std::u32string question = folded(listItem(fields, 1));
  std::vector<std::u32string> options;
  for (int i = 2; i <= listSize(fields); ++i) options.push_back(folded(listItem(fields, i)));

  const auto pointedAt = [&](size_t k) {
    for (const std::u32string& cue : cues(options[k])) {
      if (question.find(cue) == std::u32string::npos) continue;
      bool shared = false;
      for (size_t other = 0; other < options.size(); ++other)
        shared = shared || (other != k && options[other].find(cue) != std::u32string::npos);
      if (!shared) return true;
    }
    return false;
  };
  if (options.empty() || !pointedAt(0)) return false;
  for (size_t k = 1; k < options.size(); ++k)
    if (pointedAt(k)) return false;
  return true;
}

// Question (UTF-8) -> why it may give its answer away, from the list scripts/bank.py reads.
std::map<std::string, std::string> allowedGiveaways() {
  const std::filesystem::path path =
      std::filesystem::path(DRILL_BANK_SOURCES) / "allowed-giveaways.list";
  std::ifstream in(path);
  EXPECT_TRUE(in) << "cannot read " << path;
  std::map<std::string, std::string> allowed;
  std::string line;
  while (std::getline(in, line)) {
    if (line.ends_with('\r')) line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos || line.starts_with("#")) continue;
    const size_t at = line.find("//");
    EXPECT_NE(at, std::string::npos) << "needs question//reason: " << line;
    if (at == std::string::npos) continue;
    EXPECT_TRUE(allowed.emplace(line.substr(0, at), line.substr(at + 2)).second)
        << "listed twice: " << line;
  }
  return allowed;
}

// The rule on lines that give their answer away, and on lines it must leave alone.
TEST(GiveawayRule, CatchesAQuestionThatPointsAtItsAnswerAlone) {
  const struct {
    const char* line;
    bool givenAway;
  } cases[] = {
      // The whole answer, or a run of it, stands in the question.
      {"通过丝绸之路从我国传到西方的著名商品是?//丝绸//土豆//玉米//番茄", true},
      {"腊八节人们常喝什么?//腊八粥//绿豆汤//酸梅汤//菊花茶", true},
      // A one-character answer is a word of the question.
      {"北京市的简称是?//京//津//沪//渝", true},
      {"四川省最常用的简称是?//川//渝//黔//滇", true},
      // The leading character of the answer, even when the wrong answers share the rest
      // with the question (泳, 朝) or share a part only among themselves (地上).
      {"京剧伴奏中最主要的拉弦乐器是//京胡//马头琴//小提琴//大提琴", true},
      {"游泳时模仿青蛙动作的泳姿叫//蛙泳//蝶泳//仰泳//自由泳", true},
      {"\"汉族\"\"汉字\"中的\"汉\"来自哪个朝代的名称?//汉朝//唐朝//秦朝//宋朝", true},
      {"冰壶比赛在什么场地上进行?//冰面上//雪地上//草地上//水中", true},
      // Compared after the fold to half width and upper case.
      {"单词ａｐｐｌｅ的第一个字母是//A//B//C//D", true},
      // A part that every option has picks out none of them.
      {"游泳比赛中,哪种泳姿最快?//自由泳//蛙泳//仰泳//蝶泳", false},
      // The question points at a wrong answer as well.
      {"1/2和1/3比,哪个大?//1/2//1/3//一样大//无法比较", false},
      {"广东省的省会是哪座城市?//广州//深圳//东莞//汕头", false},
      // A character that does not lead the answer, and a run across punctuation (门,).
      {"我国水土流失最严重的高原是?//黄土高原//青藏高原//云贵高原//内蒙古高原", false},
      {"一个人在家时有陌生人敲门,应该//不开门,打电话联系家长//马上开门//告诉他家里没有大人//"
       "跟他一起出去",
       false},
  };
  for (const auto& c : cases) EXPECT_EQ(givesAnswerAway(gbk(c.line)), c.givenAway) << c.line;
}

TEST(BuiltInBank, GivesNoAnswerAwayButTheAllowedOnes) {
  const std::map<std::string, std::string> allowed = allowedGiveaways();
  std::set<std::string> used;
  for (const std::string_view line : bankLines()) {
    if (!givesAnswerAway(line)) continue;
    const std::string question = cp936ToUtf8(listItem(splitText(line, "//"), 1));
    EXPECT_TRUE(allowed.contains(question))
        << "the question gives its answer away; reword it or allow it with a reason: "
        << cp936ToUtf8(line);
    used.insert(question);
  }
  // An entry that excuses no question of the bank would only wait to excuse a new one.
  for (const auto& [question, reason] : allowed) {
    EXPECT_TRUE(used.contains(question)) << "allowed, but gives no answer away: " << question;
    EXPECT_NE(reason.find_first_not_of(' '), std::string::npos) << "no reason: " << question;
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
  EXPECT_TRUE(readBytes(sheet) == testing::allRightHeader() + answered);
  EXPECT_TRUE(platform.messages.empty());
}

}  // namespace
}  // namespace drill
