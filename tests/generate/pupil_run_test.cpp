// Runs for a class list and the print file: one sheet per pupil under its name, named
// sheets with work guarded like numbered ones, the print file beside the sheets under a
// free name, and the window's 导入名单 / 生成习题 / 打印 clicks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/document_kind.h"
#include "generate/generation_handlers.h"
#include "generate/sheet_run.h"
#include "generate/window_run_report.h"
#include "print/print_file.h"
#include "roster/roster_handler.h"
#include "support/handler_files.h"

namespace drill {
namespace {

// A two-line bank shared by every run here.
const TextFile kBank = TextFile::fromText("q//a//b//c//d\r\n1+1=//2//3//4//5\r\n");

// The name 张三 is on two pupils and 王五 has no number; the names tested below show how each case is
// spelled in a sheet name.
std::vector<Pupil> classList() {
  return {{"1", gbk("张三")}, {"2", gbk("李四")}, {"3", gbk("张三")}, {"", gbk("王五")}};
}

FileName folderOf(const TempFolder& folder) { return FileName::fromNative(folder.path().string()); }

// Runs the sheets with default settings and the window's report; the random source reads the
// platform's tick.
RunEnd runFor(FakePlatform& platform, const TempFolder& folder, const RunSheets& sheets) {
  RandomSource random([&platform] { return platform.tickCount(); });
  WindowRunReport report(platform);
  return writeSheetRun(kBank, Settings(), random, folderOf(folder), sheets, report);
}

TEST(PupilRun, OneSheetPerPupilInListOrder) {
  TempFolder folder;
  FakePlatform platform;
  const RunSheets sheets = RunSheets::forPupils(classList());
  ASSERT_EQ(sheets.count(), 4);
  EXPECT_EQ(runFor(platform, folder, sheets), RunEnd::Done);
  std::vector<std::string> opened;
  for (const FileName& path : platform.openedDocuments) opened.push_back(path.leaf().native());
  // A name held by two pupils gets the pupil's number in front ("1-张三"), a unique name stands
  // alone, and a pupil with no number is named only.
  EXPECT_EQ(opened, (std::vector<std::string>{"打乱的习题[1-张三].txt", "打乱的习题[李四].txt",
                                              "打乱的习题[3-张三].txt", "打乱的习题[王五].txt"}));
  // version and pupil count from 1; a numbered run's version is the number itself and it has no
  // pupils.
  EXPECT_EQ(sheets.version(2), gbk("李四"));
  EXPECT_EQ(sheets.pupil(3)->number, "3");
  EXPECT_EQ(RunSheets::numbered(3).version(3), "3");
  EXPECT_EQ(RunSheets::numbered(3).pupil(1), nullptr);
}

// A named sheet with a pupil's letter in it is not replaced unasked.
TEST(PupilRun, NamedSheetsWithWorkAreKept) {
  TempFolder folder;
  FakePlatform platform;
  const std::string answered = "1:q(B)\r\nA:a  B:d  C:b  D:c  \r\n";
  const FileName lisi = folderOf(folder).child(FileName::fromText(gbk("打乱的习题[李四].txt")));
  writeBytes(lisi.native(), answered);
  platform.messageAnswers = {MessageAnswer::No};

  // Sheet 1 comes before 李四's sheet in list order, yet the folder ends with one file, so the run
  // asks before it writes any sheet; answering No ends it as Declined.
  EXPECT_EQ(runFor(platform, folder, RunSheets::forPupils(classList())), RunEnd::Declined);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_NE(platform.messages[0].message.find(gbk("打乱的习题[李四].txt")), Text::npos);
  EXPECT_EQ(readBytes(lisi.native()), answered);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(PupilRun, PrintFileBesideTheSheetsNeverReplacesAnEarlierOne) {
  TempFolder folder;
  FakePlatform platform;
  const RunSheets sheets = RunSheets::forPupils(classList());
  ASSERT_EQ(runFor(platform, folder, sheets), RunEnd::Done);
  // Two print files made after one run: the second gets "-2" in its name, so the first is kept.
  const auto first = writeRunPrint(kBank, Settings(), folderOf(folder), sheets);
  const auto second = writeRunPrint(kBank, Settings(), folderOf(folder), sheets);
  ASSERT_TRUE(first && second && first.value() && second.value());
  EXPECT_EQ(first.value()->leaf().native(), "打乱的习题-打印.html");
  EXPECT_EQ(second.value()->leaf().native(), "打乱的习题-打印-2.html");
  const std::string html = readBytes(first.value()->native());
  // The page shows each pupil's name, number and version, and a table row for 王五.
  for (const std::string_view part :
       {"姓名<span class=\"line\">张三</span>", "学号<span class=\"line\">3</span>", "版本 3-张三",
        "<tr><th>王五</th>"}) {
    SCOPED_TRACE(part);
    EXPECT_NE(html.find(part), std::string::npos);
  }
}

// A sheet that is gone when the print file is made is told, and nothing is written.
TEST(PupilRun, PrintFileOfMissingSheetsIsNotWritten) {
  TempFolder folder;
  // With no sheets in the folder, the print file fails with no_such_file_or_directory and the
  // folder stays empty.
  const auto print = writeRunPrint(kBank, Settings(), folderOf(folder), RunSheets::numbered(2));
  ASSERT_FALSE(print);
  EXPECT_EQ(print.error(), std::errc::no_such_file_or_directory);
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// A run too long to print gets no print file, and nothing of it is read or written.
TEST(PupilRun, RunTooLongToPrintGetsNoPrintFile) {
  TempFolder folder;
  FakePlatform platform;
  ASSERT_EQ(runFor(platform, folder, RunSheets::numbered(2)), RunEnd::Done);
  std::vector<PrintSheetFile> files;
  // Total size of the two sheets; a printable limit equal to it lets the page be written, one byte
  // less does not.
  uint64_t bytes = 0;
  for (const char* name : {"打乱的习题[1].txt", "打乱的习题[2].txt"}) {
    const FileName path = folderOf(folder).child(FileName::fromText(gbk(name)));
    bytes += std::filesystem::file_size(path.native());
    files.push_back({path, Text(), Text(), Text()});
  }
  struct Case {
    uint64_t printable;
    bool written;
  } cases[] = {{bytes, true}, {bytes - 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printable);
    const auto print =
        writePrintFile(folderOf(folder), files, kBank.text(), Settings(), c.printable);
    ASSERT_TRUE(print);
    // In both cases the call succeeds; a run too long to print gives an empty result, not an
    // error.
    EXPECT_EQ(print.value().has_value(), c.written);
  }
  // Two sheets and the one print file from the first case.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 3);
}

TEST(PupilRun, WindowClicksFromListToPrintFile) {
  TempFolder folder;
  FakePlatform platform;
  PickedFolder picked(folderOf(folder));
  GenerationState state;
  state.bank = TextFile::fromText(kBank.text().data());
  RandomSource random([&platform] { return platform.tickCount(); });

  // Before any run there is no print file, and the status box says so.
  openPrintFile(platform, state);
  EXPECT_EQ(platform.texts[Control::提示编辑框], gbk("还没有打印版,请先生成习题."));

  const std::string list = (folder.path() / "名单.csv").string();
  writeBytes(list, "学号,姓名\r\n1,张三\r\n2,李四\r\n2,王五\r\n");
  platform.dialogAnswers.push_back(confirmed(list));
  importRoster(platform, picked, state.pupils);
  EXPECT_EQ(state.pupils.size(), 3u);
  EXPECT_EQ(platform.texts[Control::样本编辑框], gbk("名单:3人\r\n名单第4行:2 学号重复\r\n"));

  // Three pupils give three sheets even though the box asks for 7.
  platform.texts[Control::生成数编辑框] = "7";  // a class list decides the count
  platform.openedDocuments.clear();
  generateSheets(platform, picked, state, random);
  EXPECT_EQ(platform.openedDocuments.size(), 3u);
  const FileName print = folderOf(folder).child(FileName::fromText(gbk("打乱的习题-打印.html")));
  EXPECT_EQ(state.printFile, print);
  // The run keeps the print file's path and shows it in the sample box.
  EXPECT_EQ(platform.texts[Control::样本编辑框], gbk("打印版:") + print.toText());
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "打乱的习题[王五].txt"));

  openPrintFile(platform, state);
  EXPECT_EQ(platform.openedDocuments.back(), print);

  // A list that cannot be read keeps the one loaded.
  platform.dialogAnswers.push_back(confirmed((folder.path() / "无.csv").string()));
  importRoster(platform, picked, state.pupils);
  EXPECT_EQ(state.pupils.size(), 3u);
  ASSERT_FALSE(platform.messages.empty());
  EXPECT_EQ(platform.messages.back().title, gbk("导入名单"));

  // So does the list kept in Excel, picked as it is: the message says how to save it.
  const std::string workbook = (folder.path() / "名单.xlsx").string();
  // Giving the length keeps the embedded zero bytes that a plain literal would end at; the
  // expected advice is that for DocumentKind::Office.
  writeBytes(workbook, std::string("PK\x03\x04\x14\x00\x06\x00xl/workbook.xml", 23));
  platform.dialogAnswers.push_back(confirmed(workbook));
  importRoster(platform, picked, state.pupils);
  EXPECT_EQ(state.pupils.size(), 3u);
  EXPECT_EQ(platform.messages.back().message,
            concatText(gbk("无法读取名单文件:\n"), FileName::fromNative(workbook).toText(),
                       gbk("\n原因:"), documentAdvice(DocumentKind::Office)));
}

}  // namespace
}  // namespace drill
