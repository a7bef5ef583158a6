// drillsheets-cli through the real binary in temporary folders: its sheets equal the
// window's for the same seed and settings, marking a folder, the import report, exit
// codes and help.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/codepage.h"
#include "core/encoding.h"
#include "core/number.h"
#include "core/text_file.h"
#include "generate/generation_handlers.h"
#include "support/handler_files.h"
#include "support/run_program.h"
#include "support/text_lines.h"

namespace drill {
namespace {

using CliRun = testing::ProgramRun;

// Runs the program with `args` (no shell), its output captured.
CliRun runCli(const std::vector<std::string>& args) {
  std::vector<std::string> all = {DRILL_CLI_PATH};
  all.insert(all.end(), args.begin(), args.end());
  return testing::runProgram(std::move(all));
}

const Text kBank =
    gbk("3+4=//7//6//8//9\r\n"
        "下列说法正确的是//以上都对//太阳东升//水往低处流//冬天冷\r\n"
        "天空是什么颜色?//蓝色//红色//绿色//黄色\r\n"
        "1+1=//2//3//4//5\r\n"
        "一年有几个季节?//4个//3个//5个//6个\r\n"
        "5-2=//3\r\n");

// A sheet of kBank's two questions, the first answered right and the second wrong.
Text answeredSheet() {
  return gbk(
      "1:1+1=(B)\r\nA:3  B:2  C:4  D:5  \r\n2:天空是什么颜色?(A)\r\nA:红色  B:蓝色  C:绿色  "
      "D:黄色  \r\n");
}

TEST(Cli, SheetsEqualTheWindowsForTheSameSeedAndSettings) {
  TempFolder folder;
  writeBytes(folder.path() / "bank.txt", kBank);
  std::filesystem::create_directory(folder.path() / "window");
  std::filesystem::create_directory(folder.path() / "cli");

  FakePlatform window;
  window.tick = 4242;
  window.texts[Control::生成数编辑框] = "3";
  window.texts[Control::题标编辑框] = "a),b),c),d)";
  window.dialogAnswers.push_back({true, folder.file("bank.txt"), {}});
  PickedFolder picked(FileName::fromNative(folder.file("window")));
  GenerationState state;
  importQuestionBank(window, picked, state);
  window.texts[Control::抽提数编辑框] = "5";  // the import put the bank's 6 there
  RandomSource random([&window] { return window.tick; });
  PickedFolder into(FileName::fromNative(folder.file("window")));
  generateSheets(window, into, state, random);

  const CliRun run =
      runCli({"generate", folder.file("bank.txt"), "--seed", "4242", "--sheets", "3", "--questions",
              "5", "--labels", "a),b),c),d)", "--out", folder.file("cli")});
  EXPECT_EQ(run.status, 1) << "a line with too few answers was left out";
  EXPECT_NE(run.err.find("5-2=//3"), std::string::npos);
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    const std::string name = "打乱的习题[" + std::to_string(n) + "].txt";
    const std::string made = readBytes(folder.path() / "cli" / name);
    EXPECT_FALSE(made.empty());
    EXPECT_EQ(made, readBytes(folder.path() / "window" / name));
  }

  // The same seed again gives the same sheet; without one, the seed used is printed.
  const std::string first = readBytes(folder.path() / "cli" / "打乱的习题[1].txt");
  EXPECT_EQ(runCli({"generate", folder.file("bank.txt"), "--seed", "4242", "--questions", "5",
                    "--labels", "a),b),c),d)", "--out", folder.file("cli")})
                .status,
            1);
  EXPECT_EQ(readBytes(folder.path() / "cli" / "打乱的习题[1].txt"), first);
  EXPECT_NE(runCli({"generate", folder.file("bank.txt"), "--out", folder.file("cli")})
                .out.find("随机种子:"),
            std::string::npos);
}

TEST(Cli, MarksAFolderOfSheetsAndWritesTheSummary) {
  TempFolder folder;
  writeBytes(folder.path() / "key.txt", kBank);
  const Text sheet = answeredSheet();
  writeBytes(folder.path() / "a.txt", sheet);
  const Text reviewed = concatText(testing::allRightHeader(), sheet);
  writeBytes(folder.path() / "b.txt", reviewed);
  std::filesystem::create_directory(folder.path() / "c.txt");  // cannot be read as a sheet

  const CliRun run =
      runCli({"mark", folder.file("key.txt"), folder.file("a.txt"), folder.file("b.txt"),
              folder.file("c.txt"), "--summary", (folder.path() / "汇总" / "5班").string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("a.txt 得分1/2"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("b.txt 原已批阅,跳过"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("c.txt"), std::string::npos) << run.err;
  EXPECT_EQ(readBytes(folder.path() / "a.txt"),
            concatText(gbk("已批阅,你的答案:2:A,\r\n已批阅,正确答案:2:B,\r\n"), sheet));
  EXPECT_EQ(readBytes(folder.path() / "b.txt"), reviewed);
  // The summary folder is made, with its parents, as --out is.
  const std::filesystem::path summary = folder.path() / "汇总" / "5班";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(summary),
                          std::filesystem::directory_iterator()),
            5);  // two summaries, the retry bank, the report page and the workbook
  EXPECT_NE(run.out.find("-学生.csv"), std::string::npos);
  EXPECT_NE(run.out.find("错题重练-"), std::string::npos);
}

// Each way a sheet can end, alone, and the exit status it gives: only a sheet marked
// whole or one marked before leaves the run clean.
TEST(Cli, MarkExitStatusForEachKindOfSheet) {
  TempFolder folder;
  writeBytes(folder.path() / "key.txt", kBank);
  const Text sheet = answeredSheet();
  writeBytes(folder.path() / "fresh.txt", sheet);
  writeBytes(folder.path() / "fresh2.txt", sheet);
  writeBytes(folder.path() / "reviewed.txt", concatText(testing::allRightHeader(), sheet));
  writeBytes(
      folder.path() / "stranger.txt",
      concatText(sheet, gbk("3:谁写了红楼梦?(A)\r\nA:曹雪芹  B:鲁迅  C:老舍  D:巴金  \r\n")));
  writeBytes(folder.path() / "wrongkey.txt",
             gbk("1:谁写了红楼梦?(A)\r\nA:曹雪芹  B:鲁迅  C:老舍  D:巴金  \r\n"));
  writeBytes(folder.path() / "empty.txt", "");
  std::filesystem::create_directory(folder.path() / "folder.txt");
  struct Case {
    std::vector<std::string> sheets;
    int status;
  } cases[] = {
      {{"fresh.txt"}, 0},    {{"reviewed.txt"}, 0}, {{"reviewed.txt", "fresh2.txt"}, 0},
      {{"folder.txt"}, 1},   {{"missing.txt"}, 1},  {{"stranger.txt"}, 1},
      {{"wrongkey.txt"}, 1}, {{"empty.txt"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sheets.front() + " " + std::to_string(c.sheets.size()));
    std::vector<std::string> args = {"mark", folder.file("key.txt")};
    for (const std::string& name : c.sheets) args.push_back(folder.file(name));
    const CliRun run = runCli(args);
    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    // Trouble is told on standard error, and only trouble.
    EXPECT_EQ(run.err.empty(), c.status == 0) << run.err;
  }
}

// A class marked with --summary also gets the report page and the workbook; the report
// is handed to the desktop's opener only with --open.
TEST(Cli, MarkingAClassWritesTheReportAndOpensItWhenAsked) {
  TempFolder folder;
  writeBytes(folder.path() / "key.txt", kBank);
  const Text sheet = gbk("1:1+1=(B)\r\nA:3  B:2  C:4  D:5  \r\n");
  // A stand-in opener that notes what it was given.
  const std::string log = folder.file("opened.log");
  std::filesystem::create_directory(folder.path() / "bin");
  writeBytes(folder.path() / "bin" / "xdg-open",
             "#!/bin/sh\nprintf '%s\\n' \"$@\" >>" + log + "\n");
  std::filesystem::permissions(folder.path() / "bin" / "xdg-open",
                               std::filesystem::perms::owner_all);
  const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", (folder.file("bin") + ":" + oldPath).c_str(), 1);

  std::string reports[2];
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    writeBytes(folder.path() / "a.txt", sheet);
    writeBytes(folder.path() / "b.txt", sheet);
    std::vector<std::string> args = {
        "mark",      folder.file("key.txt"), folder.file("a.txt"), folder.file("b.txt"),
        "--summary", folder.path().string()};
    if (run == 1) args.push_back("--open");
    const CliRun cli = runCli(args);
    EXPECT_EQ(cli.status, 0) << cli.err;
    for (std::string_view line : splitLineViews(cli.out)) {
      if (line.ends_with("-报告.html")) reports[run] = line.substr(line.find(':') + 1);
    }
    ASSERT_FALSE(reports[run].empty()) << cli.out;
    EXPECT_NE(readBytes(reports[run]).find("<svg"), std::string::npos);
    EXPECT_NE(cli.out.find(".xlsx"), std::string::npos) << cli.out;
    // Without --open nothing is opened; with it, the report of that run. The opener is
    // not waited for: its note is awaited here, for five seconds at most.
    if (run == 1) {
      for (int wait = 0; wait < 50 && readBytes(log).empty(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    }
    EXPECT_EQ(readBytes(log), run == 0 ? "" : reports[1] + "\n");
  }
  EXPECT_NE(reports[0], reports[1]);  // an earlier report is never overwritten
  setenv("PATH", oldPath.c_str(), 1);
}

TEST(Cli, CheckPrintsTheImportReport) {
  TempFolder folder;
  writeBytes(folder.path() / "bad.txt", kBank);
  writeBytes(folder.path() / "good.txt", gbk("1+1=//2//3//4//5\r\n"));
  const CliRun bad = runCli({"check", folder.file("bad.txt")});
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.out, "答案少于题标数,生成时跳过:1行,第6行\r\n");
  const CliRun good = runCli({"check", folder.file("good.txt")});
  EXPECT_EQ(good.status, 0);
  EXPECT_EQ(good.out, "题库共1题,未发现问题.\n");
}

TEST(Cli, ExitCodesAndHelp) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string inOut, inErr;
  } cases[] = {
      {{"--help"}, 0, "generate", ""},
      {{"generate", "--help"}, 0, "--seed", ""},
      {{"mark", "--help"}, 0, "--summary", ""},
      {{"check", "--help"}, 0, "BANK", ""},
      {{"--version"}, 0, "drillsheets-cli", ""},
      {{}, 2, "", "请给出命令"},
      {{"generate"}, 2, "", "缺少参数:BANK"},
      {{"mark", "key.txt"}, 2, "", "缺少参数:SHEET"},
      {{"generate", "x", "--sheets", "many"}, 2, "", "不是整数:--sheets many"},
      {{"generate", "x", "--sheets", "0"}, 2, "", "生成数至少为1:0"},
      {{"generate", "x", "--sheets", "-2"}, 2, "", "生成数至少为1:-2"},
      {{"generate", "x", "--questions", "-1"}, 2, "", "取题数不能小于0:-1"},
      {{"generate", "x", "--questions", "9999999999"}, 2, "", "不是整数:--questions"},
      {{"generate", "x", "--seed", "-1"}, 2, "", "不是整数:--seed -1"},
      {{"generate", "x", "--out"}, 2, "", "选项的值不对:--out"},
      // An option where a value was due is the value left out, not a folder of that name.
      {{"mark", "key.txt", "a.txt", "--summary", "--roster", "n.txt"}, 2, "", "缺少参数:--summary"},
      {{"mark", "key.txt", "a.txt", "--roster", "--summary", "x"}, 2, "", "缺少参数:--roster"},
      {{"generate", "x", "--roster", "--print"}, 2, "", "缺少参数:--roster"},
      {{"generate", "x", "--frob"}, 2, "", "无法识别的参数:--frob"},
      {{"frobnicate"}, 2, "", "无法识别的参数:frobnicate"},
      {{"check", "/no/such/bank.txt"}, 1, "", "/no/such/bank.txt"},
      {{"mark", "/no/such/key.txt", "/no/sheet.txt"}, 1, "", "/no/such/key.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.front() + " " + std::to_string(c.args.size()));
    const CliRun run = runCli(c.args);
    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    EXPECT_NE(run.out.find(c.inOut), std::string::npos) << run.out;
    EXPECT_NE(run.err.find(c.inErr), std::string::npos) << run.err;
    // A usage error is told in the program's words, with where the usage is.
    if (c.status == 2) {
      EXPECT_NE(run.err.find("用法见 --help"), std::string::npos) << run.err;
    }
  }
}

// A sheet a pupil has answered, or one marked, is not replaced without --overwrite: the
// run names it, writes nothing and ends with 1. A fresh sheet is replaced as ever.
TEST(Cli, SheetsWithAPupilsWorkAreReplacedOnlyWithOverwrite) {
  TempFolder folder;
  writeBytes(folder.path() / "bank.txt", gbk("1+1=//2//3//4//5\r\n"));
  const std::filesystem::path first = folder.path() / "打乱的习题[1].txt";
  const std::filesystem::path second = folder.path() / "打乱的习题[2].txt";
  const std::vector<std::string> generate = {
      "generate", folder.file("bank.txt"), "--seed", "7", "--sheets", "2",
      "--out",    folder.path().string()};
  ASSERT_EQ(runCli(generate).status, 0);
  const std::string fresh = readBytes(second);
  ASSERT_EQ(runCli(generate).status, 0) << "fresh sheets are replaced without a word";

  const std::string answered = gbk("1:1+1=(b)\r\nA:3  B:2  C:4  D:5  \r\n");
  writeBytes(first, answered);
  const CliRun refused = runCli(generate);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("这些习题已有学生的答案"), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find(first.string()), std::string::npos) << refused.err;
  EXPECT_EQ(refused.err.find(second.string()), std::string::npos) << refused.err;
  EXPECT_EQ(refused.out.find("已写入"), std::string::npos) << refused.out;
  EXPECT_EQ(readBytes(first), answered);
  EXPECT_EQ(readBytes(second), fresh);

  std::vector<std::string> overwrite = generate;
  overwrite.push_back("--overwrite");
  const CliRun replaced = runCli(overwrite);
  EXPECT_EQ(replaced.status, 0) << replaced.err;
  EXPECT_NE(readBytes(first), answered);
  EXPECT_EQ(readBytes(first).substr(0, 2), "1:");
}

// --roster makes one sheet per pupil whatever --sheets says and tells the list's count
// and problems; --print writes the print file beside the sheets and names it, and a
// second run never replaces it. A list that cannot be read ends the run with nothing
// written.
TEST(Cli, ClassListAndPrintFile) {
  TempFolder folder;
  writeBytes(folder.path() / "bank.txt", gbk("1+1=//2//3//4//5\r\n3+4=//7//6//8//9\r\n"));
  writeBytes(folder.path() / "list.csv", "学号,姓名\r\n1,张三\r\n2,李四\r\n2,张三\r\n");
  const std::filesystem::path out = folder.path() / "5班";
  const std::vector<std::string> generate = {
      "generate",  folder.file("bank.txt"), "--sheets", "9",
      "--roster",  folder.file("list.csv"), "--print",  "--out",
      out.string()};
  const CliRun run = runCli(generate);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("名单:3人"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("名单第4行:2 学号重复"), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("打印版:" + (out / "打乱的习题-打印.html").string()), std::string::npos)
      << run.out;
  for (const char* name :
       {"打乱的习题[1-张三].txt", "打乱的习题[李四].txt", "打乱的习题[2-张三].txt"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(out / name)) << name;
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out), {}), 4);
  EXPECT_NE(runCli(generate).out.find("打乱的习题-打印-2.html"), std::string::npos);

  const CliRun missing = runCli({"generate", folder.file("bank.txt"), "--roster",
                                 folder.file("none.csv"), "--out", (folder.path() / "x").string()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("无法读取名单文件:"), std::string::npos) << missing.err;
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "x"));

  writeBytes(folder.path() / "empty.csv", "学号,姓名\r\n");
  const CliRun empty = runCli({"generate", folder.file("bank.txt"), "--roster",
                               folder.file("empty.csv"), "--out", (folder.path() / "y").string()});
  EXPECT_EQ(empty.status, 1);
  EXPECT_NE(empty.out.find("名单:0人"), std::string::npos) << empty.out;
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "y"));
}

// --out names a folder that does not exist yet: it is made with its parents. A file
// standing where the folder should be is reported, and nothing is written.
TEST(Cli, TheOutFolderIsMadeWithItsParents) {
  TempFolder folder;
  writeBytes(folder.path() / "bank.txt", gbk("1+1=//2//3//4//5\r\n"));
  const std::filesystem::path out = folder.path() / "年级" / "5班";
  const CliRun run = runCli(
      {"generate", folder.file("bank.txt"), "--seed", "1", "--sheets", "2", "--out", out.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(std::filesystem::is_regular_file(out / "打乱的习题[1].txt"));
  EXPECT_TRUE(std::filesystem::is_regular_file(out / "打乱的习题[2].txt"));

  writeBytes(folder.path() / "file", "x");
  const CliRun blocked = runCli({"generate", folder.file("bank.txt"), "--seed", "1", "--out",
                                 (folder.path() / "file" / "5班").string()});
  EXPECT_EQ(blocked.status, 1);
  EXPECT_NE(blocked.err.find("无法建立文件夹:"), std::string::npos) << blocked.err;
}

// The same questions typed as lines and kept as a paper, a spreadsheet or an Aiken file:
// check names the format, convert writes the lines, and generate and mark treat the file
// as those lines.
TEST(Cli, BanksInOtherFormatsActAsTheirLines) {
  const char* typed = "3+4=//7//6//8//9\r\n冰是//固体//液体//气体//等离子体\r\n";
  auto encoded = [](const char* utf8, Encoding encoding) {
    return concatText(byteOrderMark(encoding), encodeText(gbk(utf8), encoding));
  };
  struct Case {
    const char* name;
    Bytes file;
    const char* found;  // the report's first line
    const char* lines;  // the same questions typed as lines, UTF-8
    const char* note;   // what the report says after the first line
  } cases[] = {
      {"lines-paper.txt",
       encoded("1. 3+4=\r\nA. 6\r\nB. 7\r\nC. 8\r\nD. 9\r\n答案：B\r\n2、冰是\r\nA、固体 B、液体 "
               "C、气体 D、等离子体\r\n【答案】A\r\n【解析】冰是水的固态。\r\n",
               Encoding::Utf8),
       "识别为编号试卷,转换2题.\r\n", typed, "题库共2题,未发现问题.\n"},
      {"bracket-paper.txt",
       encoded(
           "1. 3+4=（B）\r\nA. 6 B. 7 C. 8 D. 9\r\n2. 冰是（ A ）\r\nA. 固体 B. 液体 C. 气体 D. "
           "等离子体\r\n",
           Encoding::Cp936),
       "识别为编号试卷,转换2题.\r\n",
       "3+4=（）//7//6//8//9\r\n冰是（）//固体//液体//气体//等离子体\r\n",
       "题目中有括号,学生可能把答案写在里面:2行,第1,3行\r\n"},
      {"paper.txt",
       encoded(
           "一、选择题\r\n1. 3+4=\r\nA. 6  B. 7\r\nC. 8  D. 9\r\n2. 冰是\r\nA. 固体  B. 液体\r\n"
           "C. 气体  D. 等离子体\r\n参考答案\r\n1-2 BA\r\n",
           Encoding::Cp936),
       "识别为编号试卷,转换2题.\r\n", typed, "题库共2题,未发现问题.\n"},
      {"sheet.csv",
       encoded("题目,选项A,选项B,选项C,选项D,答案\r\n3+4=,6,7,8,9,B\r\n\"冰是\",固体,液体,气体,"
               "等离子体,"
               "固体\r\n",
               Encoding::Utf8Bom),
       "识别为表格,转换2题.\r\n", typed, "题库共2题,未发现问题.\n"},
      {"unicode.txt",
       encoded("题干\t选项A\t选项B\t选项C\t选项D\t答案\r\n3+4="
               "\t6\t7\t8\t9\tB\r\n冰是\t固体\t液体\t气体\t"
               "等离子体\tA\r\n",
               Encoding::Utf16Le),
       "识别为表格,转换2题.\r\n", typed, "题库共2题,未发现问题.\n"},
      {"aiken.txt",
       encoded("3+4=\nA. 6\nB. 7\nC. 8\nD. 9\nANSWER: B\n\n冰是\nA. 固体\nB. 液体\nC. 气体\nD. "
               "等离子体\nANSWER: A\n",
               Encoding::Utf8),
       "识别为Aiken格式,转换2题.\r\n", typed, "题库共2题,未发现问题.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const Text lines = gbk(c.lines);
    writeBytes(folder.path() / "lines.txt", lines);
    writeBytes(folder.path() / c.name, c.file);
    const std::string kept = folder.file(c.name);

    const CliRun check = runCli({"check", kept});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_EQ(check.out, std::string(c.found) + c.note);

    const CliRun convert = runCli({"convert", kept, folder.file("out.txt")});
    EXPECT_EQ(convert.status, 0) << convert.err;
    EXPECT_EQ(readBytes(folder.path() / "out.txt"), lines);

    for (const auto& [bank, out] :
         {std::pair{folder.file("lines.txt"), "typed"}, std::pair{kept, "kept"}}) {
      const CliRun run =
          runCli({"generate", bank, "--seed", "77", "--sheets", "2", "--out", folder.file(out)});
      EXPECT_EQ(run.status, 0) << run.err;
      // One pupil's answers on each sheet, marked against the bank the sheets came from.
      for (const char* sheet : {"打乱的习题[1].txt", "打乱的习题[2].txt"}) {
        const std::filesystem::path path = folder.path() / out / sheet;
        std::string bytes = readBytes(path);
        for (size_t at = bytes.find("()\r\n"); at != std::string::npos;
             at = bytes.find("()\r\n", at)) {
          bytes.replace(at, 2, "(A)");
        }
        writeBytes(path, bytes);
        const CliRun mark = runCli({"mark", bank, path.string()});
        EXPECT_EQ(mark.status, 0) << mark.err;
        EXPECT_NE(mark.out.find(" 得分"), std::string::npos) << mark.out;
      }
    }
    for (const char* sheet : {"打乱的习题[1].txt", "打乱的习题[2].txt"}) {
      EXPECT_EQ(TextFile::fromBytes(readBytes(folder.path() / "kept" / sheet)).text(),
                TextFile::fromBytes(readBytes(folder.path() / "typed" / sheet)).text());
    }
  }
}

// convert never writes over a file: the name beside IN moves on, a given OUT is refused.
// What it could not take is reported, and a character code page 936 lacks gives UTF-8.
TEST(Cli, ConvertNeverOverwritesAndReportsWhatItLeft) {
  TempFolder folder;
  const std::string paper = folder.file("期中卷.txt");
  writeBytes(paper,
             gbk("1. 3+4=\r\nA. 6 B. 7 C. 8 D. 9\r\n答案：B\r\n2. 冰是\r\nA. 固体 B. 液体 C. 气体 "
                 "D. 等离子体\r\n"));
  const Text report = gbk("识别为编号试卷,转换1题.\r\n没有找到答案,未转换:1行,第4行\r\n");
  const CliRun first = runCli({"convert", paper});
  EXPECT_EQ(first.status, 1);  // a question was left out
  EXPECT_EQ(first.out, cp936ToUtf8(report) + "题库已写入:" + folder.file("期中卷-题库.txt") + "\n");
  EXPECT_EQ(readBytes(folder.path() / "期中卷-题库.txt"), "3+4=//7//6//8//9\r\n");

  const CliRun second = runCli({"convert", paper});
  EXPECT_NE(second.out.find(folder.file("期中卷-题库-2.txt")), std::string::npos) << second.out;
  EXPECT_EQ(readBytes(folder.path() / "期中卷-题库-2.txt"), "3+4=//7//6//8//9\r\n");

  writeBytes(folder.path() / "mine.txt", "keep");
  const CliRun refused = runCli({"convert", paper, folder.file("mine.txt")});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("文件已存在,未覆盖:"), std::string::npos) << refused.err;
  EXPECT_EQ(readBytes(folder.path() / "mine.txt"), "keep");

  writeBytes(folder.path() / "wide.txt",
             "1. \xF0\x9F\x98\x80?\r\nA. 1 B. 2 C. 3 D. 4\r\n"
             "\xE7\xAD\x94\xE6\xA1\x88\xEF\xBC\x9A"
             "C\r\n");
  const CliRun wide = runCli({"convert", folder.file("wide.txt"), folder.file("wide-out.txt")});
  EXPECT_EQ(wide.status, 0) << wide.out << wide.err;
  EXPECT_EQ(readBytes(folder.path() / "wide-out.txt"),
            "\xEF\xBB\xBF\xF0\x9F\x98\x80?//3//1//2//4\r\n");

  // A file in no format found is told as the bank it then is, not passed as converted.
  writeBytes(folder.path() / "notes.txt", gbk("明天带尺子\r\n"));
  const CliRun notes = runCli({"convert", folder.file("notes.txt")});
  EXPECT_EQ(notes.status, 1);
  EXPECT_EQ(notes.out.find("空行或没有分隔符:1行,第1行"), 0u) << notes.out;

  const CliRun missing = runCli({"convert"});
  EXPECT_EQ(missing.status, 2);
  const CliRun unreadable = runCli({"convert", folder.file("none.txt")});
  EXPECT_EQ(unreadable.status, 1);
  EXPECT_NE(unreadable.err.find("无法读取题库文件:"), std::string::npos) << unreadable.err;
}

// A Word file given as a bank or key stops every command with what it is; nothing is
// written.
TEST(Cli, AWordFileForABankStopsEveryCommand) {
  TempFolder folder;
  const std::string docx = folder.file("试卷.docx");
  writeBytes(docx, std::string("PK\x03\x04\x14\x00\x06\x00word/document.xml", 25));
  writeBytes(folder.path() / "a.txt", answeredSheet());
  const std::string says = "这是Word或Excel文件";
  const std::vector<std::vector<std::string>> commands = {
      {"check", docx},
      {"convert", docx},
      {"generate", docx, "--out", folder.file("out")},
      {"mark", docx, folder.file("a.txt")},
  };
  for (const std::vector<std::string>& args : commands) {
    SCOPED_TRACE(args[0]);
    const CliRun run = runCli(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE((run.out + run.err).find(says), std::string::npos) << run.out << run.err;
  }
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "out"));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "试卷-题库.txt"));
  EXPECT_EQ(readBytes(folder.path() / "a.txt"), answeredSheet());
}

}  // namespace
}  // namespace drill
