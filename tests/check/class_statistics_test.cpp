// The class summary: CSV fields, percentages, statistics across shuffled versions, the
// exact bytes of both summaries, the retry bank, and the whole click through the fake
// platform with real files.
#include "check/class_statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "check/class_summary.h"
#include "check/csv.h"
#include "check/mark_answers.h"
#include "check/marking_handler.h"
#include "core/codepage.h"
#include "core/number.h"
#include "core/settings.h"
#include "generate/generation_handlers.h"
#include "support/handler_files.h"
#include "support/marked_class.h"

namespace drill {
namespace {

TEST(Csv, QuotesOnlyWhatNeedsIt) {
  struct Case {
    std::string field, written;
  } cases[] = {
      {"", ""},
      {"plain 题目", "plain 题目"},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\r\nlines", "\"two\r\nlines\""},
      {"lf\n", "\"lf\n\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(csvField(c.field), c.written);
  }
  const std::string row[] = {"a", "b,c", ""};
  EXPECT_EQ(csvRow(row), "a,\"b,c\",\r\n");
}

TEST(Csv, PercentToOneDecimalRoundedHalfUp) {
  struct Case {
    int part, whole;
    std::string text;
  } cases[] = {
      {2, 3, "66.7"}, {1, 3, "33.3"}, {0, 5, "0.0"}, {5, 5, "100.0"},
      {1, 8, "12.5"}, {1, 16, "6.3"}, {1, 0, ""},    {7, 9, "77.8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.part) + "/" + std::to_string(c.whole));
    EXPECT_EQ(percentText(c.part, c.whole), c.text);
  }
}

// A key of three questions; one holds a comma and a quote, as real questions may.
const Text kKey =
    gbk("1+1=//2//3//4//5\r\n"
        "\"他说,你好\"是谁说的?//小明//小红//小刚//小丽\r\n"
        "天空是什么颜色?//蓝色//红色//绿色//黄色\r\n");

// Two shuffled versions of the same three questions.
const Text kVersionA =
    gbk("1:1+1=()\r\nA:3  B:2  C:4  D:5  \r\n"
        "2:\"他说,你好\"是谁说的?()\r\nA:小明  B:小红  C:小刚  D:小丽  \r\n"
        "3:天空是什么颜色?()\r\nA:红色  B:绿色  C:蓝色  D:黄色  \r\n");
const Text kVersionB =
    gbk("1:天空是什么颜色?()\r\nA:蓝色  B:红色  C:绿色  D:黄色  \r\n"
        "2:1+1=()\r\nA:2  B:3  C:4  D:5  \r\n"
        "3:\"他说,你好\"是谁说的?()\r\nA:小红  B:小明  C:小刚  D:小丽  \r\n");

// Fills the brackets of a sheet with the given letters, question by question.
Text answered(Text sheet, const std::vector<std::string>& letters) {
  size_t at = 0;
  for (const std::string& letter : letters) {
    at = sheet.find("()", at);
    sheet.insert(at + 1, letter);
    at += 2 + letter.size();
  }
  return sheet;
}

std::vector<SheetResult> markedClass(const std::vector<Text>& sheets) {
  return testing::markedSheets(kKey, sheets);
}

TEST(ClassStatistics, CountsShuffledVersionsOfAQuestionTogether) {
  // Pupil 1 (version A): 1+1 right (B), quote question wrong (B = 小红), sky blank.
  // Pupil 2 (version B): sky right (A), 1+1 wrong (B = "3"), quote wrong (A = 小红).
  // Pupil 3 (version A): all right.
  const std::vector<SheetResult> results = markedClass({
      answered(kVersionA, {"B", "B", ""}),
      answered(kVersionB, {"A", "B", "A"}),
      answered(kVersionA, {"B", "A", "C"}),
  });
  const ClassStatistics stats = classStatistics(results);
  EXPECT_EQ(stats.marked, 3);
  EXPECT_NEAR(stats.averageScore, (100.0 / 3 + 100.0 / 3 + 100.0) / 3, 1e-9);
  ASSERT_EQ(stats.questions.size(), 3u);
  // Lowest rate first: the quote question (1 of 3), then 1+1 and the sky (2 of 3) in the
  // order first met.
  EXPECT_EQ(stats.questions[0].question, gbk("\"他说,你好\"是谁说的?"));
  EXPECT_EQ(stats.questions[0].right, 1);
  EXPECT_EQ(stats.questions[0].answered, 3);
  EXPECT_EQ(stats.questions[0].mostChosenWrong, gbk("小红"));  // though under B and under A
  EXPECT_EQ(stats.questions[1].question, "1+1=");
  EXPECT_EQ(stats.questions[1].mostChosenWrong, "3");
  EXPECT_EQ(stats.questions[2].question, gbk("天空是什么颜色?"));
  EXPECT_EQ(stats.questions[2].missed, 1);
  EXPECT_EQ(stats.questions[2].mostChosenWrong, "");  // left blank: no option chosen
}

// A key of plain sums: "N+N=" with the right answer first, so that on a sheet written
// in key order the right answer is under A.
Text sumsKey(int count) {
  Text key;
  for (int n = 1; n <= count; ++n) {
    key += concatText(intToText(n), "+", intToText(n), "=//", intToText(2 * n), "//",
                      intToText(2 * n + 1), "//", intToText(2 * n + 2), "//", intToText(2 * n + 3),
                      "\r\n");
  }
  return key;
}

// A sheet that asks only some of the sums, each answered with the letter given ("" for
// blank); options in key order.
Text sumsSheet(const std::vector<std::pair<int, std::string>>& answers) {
  Text sheet;
  int number = 0;
  for (const auto& [n, letter] : answers) {
    sheet += concatText(intToText(++number), ":", intToText(n), "+", intToText(n), "=(", letter,
                        ")\r\nA:", intToText(2 * n), "  B:", intToText(2 * n + 1),
                        "  C:", intToText(2 * n + 2), "  D:", intToText(2 * n + 3), "  \r\n");
  }
  return sheet;
}

// Real sheets draw different questions, so questions are answered by different numbers
// of pupils: the order must follow right / answered, not either count alone.
TEST(ClassStatistics, LowestRateFirstWhenQuestionsWereAnsweredByDifferentNumbers) {
  const Text key = sumsKey(5);
  // Rates: 1+1 3/6, 2+2 1/1, 3+3 0/2, 4+4 3/4, 5+5 2/4 (equal to 1+1, met later).
  const std::vector<SheetResult> results =
      testing::markedSheets(key, {
                                     sumsSheet({{1, "A"}, {2, "A"}, {3, "B"}, {4, "A"}, {5, "A"}}),
                                     sumsSheet({{1, "A"}, {3, "C"}, {4, "A"}, {5, "A"}}),
                                     sumsSheet({{1, "A"}, {4, "A"}, {5, "B"}}),
                                     sumsSheet({{1, "B"}, {4, "B"}, {5, "C"}}),
                                     sumsSheet({{1, "B"}}),
                                     sumsSheet({{1, "C"}}),
                                 });
  const ClassStatistics stats = classStatistics(results);
  struct Expected {
    std::string question;
    int32_t answered, right;
  } expected[] = {{"3+3=", 2, 0}, {"1+1=", 6, 3}, {"5+5=", 4, 2}, {"4+4=", 4, 3}, {"2+2=", 1, 1}};
  ASSERT_EQ(stats.questions.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(stats.questions[i].question, expected[i].question);
    EXPECT_EQ(stats.questions[i].answered, expected[i].answered);
    EXPECT_EQ(stats.questions[i].right, expected[i].right);
  }
}

// The most chosen wrong answer is the most chosen, and of options chosen equally often
// the one chosen first in the order of the sheets; blanks are counted apart.
TEST(ClassStatistics, MostChosenWrongAnswerIsTheMostChosenAndTheFirstOfATie) {
  struct Case {
    const char* name;
    std::vector<std::string> letters;  // one pupil each, all asked 1+1 (A is right)
    std::string mostChosen;
    int32_t count, blank;
  } cases[] = {
      {"one wrong option", {"A", "B"}, "3", 1, 0},
      {"unequal, the most chosen last", {"B", "C", "C", "A", "C", "B"}, "4", 3, 0},
      {"unequal, the least chosen first", {"D", "B", "B", "", "B"}, "3", 3, 1},
      {"tied, first met wins", {"D", "C", "C", "D", "B"}, "5", 2, 0},
      {"tied, the other first", {"", "C", "D", "D", "C", "A"}, "4", 2, 1},
      {"nobody wrong", {"A", "", "A"}, "", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Text> sheets;
    for (const std::string& letter : c.letters) sheets.push_back(sumsSheet({{1, letter}}));
    const ClassStatistics stats = classStatistics(testing::markedSheets(sumsKey(1), sheets));
    ASSERT_EQ(stats.questions.size(), 1u);
    EXPECT_EQ(stats.questions[0].mostChosenWrong, c.mostChosen);
    EXPECT_EQ(stats.questions[0].mostChosenWrongCount, c.count);
    EXPECT_EQ(stats.questions[0].blank, c.blank);
  }
}

TEST(ClassStatistics, ExactBytesOfBothSummaries) {
  std::vector<SheetResult> results = markedClass({
      answered(kVersionA, {"B", "B", ""}),
      answered(kVersionB, {"A", "B", "A"}),
  });
  results.push_back(
      {FileName::fromNative("/class/done,\"x\".txt"), SheetStatus::AlreadyReviewed, {}, {}});
  results.push_back({FileName::fromNative("/class/gone.txt"),
                     SheetStatus::Unreadable,
                     std::make_error_code(std::errc::no_such_file_or_directory),
                     {}});

  const std::string bom = "\xef\xbb\xbf";
  EXPECT_EQ(pupilSummaryCsv(results),
            bom + "文件,题数,答对,答错,未答,不在答案中,得分,状态,学号,姓名\r\n" +
                "1.txt,3,1,1,1,0,33.3,已批阅,,\r\n" + "2.txt,3,1,2,0,0,33.3,已批阅,,\r\n" +
                "\"done,\"\"x\"\".txt\",,,,,,,\"原已批阅,跳过\",,\r\n" +
                "gone.txt,,,,,,,\"无法读取习题文件,未写入批阅结果:" +
                std::make_error_code(std::errc::no_such_file_or_directory).message() + "\",,\r\n");
  EXPECT_EQ(questionSummaryCsv(classStatistics(results)),
            bom + "题目,正确答案,作答人数,答对人数,正确率,最常选错误答案\r\n" +
                "\"\"\"他说,你好\"\"是谁说的?\",小明,2,0,0.0,小红\r\n" + "1+1=,2,2,1,50.0,3\r\n" +
                "天空是什么颜色?,蓝色,2,1,50.0,\r\n");
}

TEST(ClassStatistics, RetryBankHoldsTheMissedKeyLinesMostMissedFirst) {
  const std::vector<SheetResult> results = markedClass({
      answered(kVersionA, {"B", "B", ""}),
      answered(kVersionB, {"A", "B", "A"}),
  });
  const TextFile key = TextFile::fromText(kKey);
  EXPECT_EQ(retryBank(classStatistics(results), key),
            gbk("\"他说,你好\"是谁说的?//小明//小红//小刚//小丽\r\n"
                "1+1=//2//3//4//5\r\n"
                "天空是什么颜色?//蓝色//红色//绿色//黄色\r\n"));
  // A class that got everything right has nothing to practise.
  EXPECT_EQ(retryBank(classStatistics(markedClass({answered(kVersionA, {"B", "A", "C"})})), key),
            "");
}

TEST(ClassSummaryFiles, NeverOverwriteAnEarlierSummary) {
  TempFolder folder;
  const FileName where = FileName::fromNative(folder.path().string());
  const std::vector<SheetResult> results = markedClass({answered(kVersionA, {"A", "A", "A"})});
  const ClassStatistics stats = classStatistics(results);
  const TextFile key = TextFile::fromText(kKey);
  const LocalTime time{2026, 12, 3, 9, 5, 7};
  const WrittenSummary first = writeClassSummary(where, stats, results, key, time);
  const WrittenSummary second = writeClassSummary(where, stats, results, key, time);
  EXPECT_TRUE(first.failures.empty());
  EXPECT_EQ(first.pupils.leaf().native(), "批阅汇总-20261203-090507-学生.csv");
  EXPECT_EQ(first.questions.leaf().native(), "批阅汇总-20261203-090507-题目.csv");
  EXPECT_EQ(first.retry.leaf().native(), "错题重练-20261203-090507.txt");
  EXPECT_EQ(second.pupils.leaf().native(), "批阅汇总-20261203-090507-2-学生.csv");
  EXPECT_EQ(second.retry.leaf().native(), "错题重练-20261203-090507-2.txt");

  // A folder that cannot take them: each failure is reported, nothing half-written.
  const WrittenSummary nowhere =
      writeClassSummary(FileName::fromNative(folder.file("missing")), stats, results, key, time);
  EXPECT_EQ(nowhere.failures.size(), 3u);
  EXPECT_TRUE(nowhere.pupils.empty());
}

size_t countFiles(const std::filesystem::path& folder, std::string_view prefix) {
  return static_cast<size_t>(std::count_if(
      std::filesystem::directory_iterator(folder), {},
      [&](const auto& entry) { return entry.path().filename().string().starts_with(prefix); }));
}

// 核对答案 on two sheets, a.txt (version A) and b.txt (version B), picked at once in
// `folder` with the key beside them.
void markTwoSheets(const TempFolder& folder, FakePlatform& platform,
                   const ClassDocumentMaker& maker = nullptr) {
  writeBytes(folder.path() / "key.txt", kKey);
  writeBytes(folder.path() / "a.txt", answered(kVersionA, {"B", "B", ""}));
  writeBytes(folder.path() / "b.txt", answered(kVersionB, {"A", "B", "A"}));
  platform.dialogAnswers.push_back({true, folder.file("key.txt"), {}});
  platform.dialogAnswers.push_back({true, folder.file("a.txt"), {folder.file("b.txt")}});
  PickedFolder picked(FileName::fromNative("/nowhere"));
  markSheet(platform, picked, maker);
}

TEST(ClassMarkingClick, WritesSummariesShowsTheReportAndTheRetryBankGeneratesAgain) {
  TempFolder folder;
  FakePlatform platform;
  markTwoSheets(folder, platform);

  EXPECT_EQ(platform.texts[Control::提示编辑框], gbk("已批阅2份"));
  EXPECT_TRUE(platform.messages.empty());
  const Text report = platform.texts[Control::样本编辑框];
  EXPECT_EQ(report.rfind(gbk("批阅2份,跳过0份,失败0份,平均得分33.3%\r\n错得最多的题目:\r\n"), 0),
            0u);
  EXPECT_NE(report.find(gbk("0.0% \"他说,你好\"是谁说的?\r\n")), Text::npos);
  // Only the per-pupil summary is opened, none of the sheets.
  ASSERT_EQ(platform.openedDocuments.size(), 1u);
  EXPECT_TRUE(platform.openedDocuments[0].native().ends_with("-学生.csv"));
  EXPECT_EQ(countFiles(folder.path(), "批阅汇总-"), 2u);
  ASSERT_EQ(countFiles(folder.path(), "错题重练-"), 1u);

  // The retry bank is a bank: it imports and generates a sheet of the missed questions.
  std::string retry;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    if (entry.path().filename().string().starts_with("错题重练-")) retry = entry.path().string();
  }
  FakePlatform window;
  window.dialogAnswers.push_back({true, retry, {}});
  GenerationState state;
  PickedFolder sheets(FileName::fromNative(folder.path().string()));
  importQuestionBank(window, sheets, state);
  EXPECT_EQ(window.texts[Control::抽提数编辑框], "3");
  RandomSource random([] { return 7u; });
  generateSheets(window, sheets, state, random);
  const std::string sheet = readBytes(folder.path() / "打乱的习题[1].txt");
  EXPECT_NE(sheet.find(gbk("是谁说的?()")), std::string::npos);
}

// With a maker of further files (the report page and the workbook in the program): each
// is written under the summaries' stamp, the first is opened instead of the per-pupil
// summary, every file written is named in the output box, and one that could not be
// made is reported like a file that could not be written.
TEST(ClassMarkingClick, FurtherFilesAreWrittenTheFirstOpenedAFailedOneReported) {
  TempFolder folder;
  FakePlatform platform;
  std::string seenPupilCsv, seenKey;
  int32_t seenMarked = 0;
  const ClassDocumentMaker maker = [&](const ClassMarking& marking) {
    seenPupilCsv = std::string(marking.pupilCsv);
    seenKey = marking.keyName.leaf().native();
    seenMarked = marking.statistics.marked;
    return std::vector<ClassDocument>{
        {"-page.html", "<p>2</p>", {}},
        {".xlsx", {}, std::make_error_code(std::errc::io_error)},
    };
  };
  markTwoSheets(folder, platform, maker);

  EXPECT_EQ(seenKey, "key.txt");
  EXPECT_EQ(seenMarked, 2);
  std::string pupils, page;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with("-学生.csv")) pupils = entry.path().string();
    if (name.ends_with("-page.html")) page = entry.path().string();
  }
  // The maker sees the per-pupil summary exactly as it is written.
  ASSERT_FALSE(pupils.empty());
  EXPECT_EQ(seenPupilCsv, readBytes(pupils));
  ASSERT_FALSE(page.empty());
  EXPECT_EQ(readBytes(page), "<p>2</p>");
  ASSERT_EQ(platform.openedDocuments.size(), 1u);
  EXPECT_EQ(platform.openedDocuments[0].native(), page);
  const Text report = platform.texts[Control::样本编辑框];
  for (const std::string& written : {pupils, page}) {
    EXPECT_NE(report.find(concatText(gbk("汇总已写入:"), FileName::fromNative(written).toText())),
              Text::npos)
        << written;
  }
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_NE(platform.messages[0].message.find(".xlsx"), Text::npos);
  EXPECT_EQ(countFiles(folder.path(), "批阅汇总-"), 3u);  // two summaries and the page
}

}  // namespace
}  // namespace drill
