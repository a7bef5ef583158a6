// writeSheetRun as the window tells it (WindowRunReport): the sheets' files, what a
// written sheet and a failed write show, and how unusable lines are reported.
#include "generate/sheet_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/file.h"
#include "core/tuning.h"
#include "generate/window_run_report.h"
#include "support/handler_files.h"

namespace drill {
namespace {

// The sheet of the given number inside `folder`, as the program names it.
FileName sheetIn(const TempFolder& folder, int32_t number) {
  return FileName::fromNative(folder.path().string())
      .child(FileName::fromText(gbk("打乱的习题[") + std::to_string(number) + "].txt"));
}

const TextFile kBank = TextFile::fromText("q//a//b//c//d\r\n");
// With the tick held at 1000 and a fresh counter, the bank order and then the line's
// four-answer order give fields 2, 5, 3, 4.
const std::string kSheet = "1:q()\r\nA:a  B:d  C:b  D:c  \r\n";

// A run of `sheets` sheets of the one-line bank into `folder`, told as the window tells it.
RunEnd run(FakePlatform& platform, const TempFolder& folder, int32_t sheets = 1) {
  RandomSource random([&platform] { return platform.tickCount(); });
  Settings settings;
  settings.sheetCount = sheets;
  WindowRunReport report(platform);
  return writeSheetRun(kBank, settings, random, FileName::fromNative(folder.path().string()),
                       report);
}

TEST(SheetRun, WritesThePlannedSheetReportsAndOpens) {
  TempFolder folder;
  FakePlatform platform;
  const FileName path = sheetIn(folder, 1);

  EXPECT_EQ(run(platform, folder), RunEnd::Done);

  EXPECT_EQ(readBytes(path.native()), kSheet);
  EXPECT_EQ(platform.texts[Control::提示编辑框], gbk("生成完毕1"));
  EXPECT_EQ(platform.openedDocuments, std::vector<FileName>{path});
  EXPECT_TRUE(platform.messages.empty());
}

TEST(SheetRun, NameAndStatusCarryTheSheetNumberAndAnOldSheetIsReplaced) {
  TempFolder folder;
  FakePlatform platform;
  writeBytes(sheetIn(folder, 12).native(), std::string(500, 'x'));

  EXPECT_EQ(run(platform, folder, 12), RunEnd::Done);

  EXPECT_EQ(readBytes(sheetIn(folder, 1).native()), kSheet);
  EXPECT_EQ(readBytes(sheetIn(folder, 12).native()).size(), kSheet.size());
  EXPECT_EQ(platform.texts[Control::提示编辑框], gbk("生成完毕12"));
  ASSERT_EQ(platform.openedDocuments.size(), 12u);
  EXPECT_EQ(platform.openedDocuments.back(), sheetIn(folder, 12));
}

TEST(SheetRun, NoSheetIsMadeForACountBelowOne) {
  for (int32_t count : {0, -1}) {
    SCOPED_TRACE(count);
    TempFolder folder;
    FakePlatform platform;
    EXPECT_EQ(run(platform, folder, count), RunEnd::Done);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    EXPECT_TRUE(platform.setTextCalls.empty());
  }
}

TEST(SheetRun, CountFaults) {
  struct Case {
    int32_t sheets, questions;
    CountFault fault;
  } cases[] = {
      {1, 30, CountFault::None},
      {1, 0, CountFault::None},
      {2147483647, 1, CountFault::None},
      {0, 30, CountFault::NoSheet},
      {-3, 30, CountFault::NoSheet},
      {0, -1, CountFault::NoSheet},
      {1, -1, CountFault::NegativeQuestions},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sheets) + " " + std::to_string(c.questions));
    EXPECT_EQ(runCountFault(c.sheets, c.questions), c.fault);
  }
}

// Whether a file of the sheet's name exists afterwards says nothing: an old read-only
// sheet does. Only the write itself counts.
TEST(SheetRun, AFailedWriteIsReportedWithTheFileAndTheReason) {
  enum class Obstacle { kReadOnlyOldSheet, kFolderRemoved };
  struct Case {
    const char* what;
    Obstacle obstacle;
    int errorCode;
  };
  const Case cases[] = {
      {"the old sheet is read-only", Obstacle::kReadOnlyOldSheet, EACCES},
      {"the sheet's folder is gone", Obstacle::kFolderRemoved, ENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    FakePlatform platform;
    const FileName path = sheetIn(folder, 1);
    switch (c.obstacle) {
      case Obstacle::kReadOnlyOldSheet:
        writeBytes(path.native(), "old");
        ::chmod(path.native().c_str(), 0444);
        break;
      case Obstacle::kFolderRemoved:
        std::filesystem::remove(folder.path());
        break;
    }

    EXPECT_EQ(run(platform, folder), RunEnd::WriteFailed);

    ASSERT_EQ(platform.messages.size(), 1u);
    const FakePlatform::MessageCall& message = platform.messages[0];
    EXPECT_EQ(message.icon, MessageIcon::Error);
    EXPECT_EQ(message.buttons, MessageButtons::Ok);
    EXPECT_EQ(message.modality, Modality::System);
    EXPECT_EQ(message.title, gbk("习题文件写入失败"));
    EXPECT_EQ(message.message,
              concatText(gbk("无法写入习题文件:\n"), path.toText(), gbk("\n原因:"),
                         errorText(std::error_code(c.errorCode, std::generic_category()))));
    EXPECT_EQ(platform.texts[Control::提示编辑框], gbk("未导入题库"));
    EXPECT_TRUE(platform.openedDocuments.empty());
    if (c.obstacle == Obstacle::kReadOnlyOldSheet) {
      EXPECT_EQ(readBytes(path.native()), "old");
    }
  }
}

// The figures in force, and the same with every sheet looked at in pieces of a few bytes.
struct Look {
  Tuning tuning;
  const char* note;
};
std::vector<Look> bothLooks() {
  Tuning inPieces = tuning();
  inPieces.sheetBytesLookedAtInPieces = 0;
  inPieces.lookPieceBytes = 4;
  return {{tuning(), ""}, {inPieces, ", in pieces"}};
}

// Nothing is written when a file where a sheet is to go cannot be read, because whether
// it holds a pupil's work cannot be told: a folder or a pipe of the sheet's name.

TEST(SheetRun, AFileThatCannotBeReadIsReportedAndNothingIsWritten) {
  struct Case {
    const char* what;
    bool pipe;
    int errorCode;
  } cases[] = {{"a folder", false, EISDIR}, {"a pipe", true, EINVAL}};
  for (const Look& look : bothLooks())
    for (const Case& c : cases) {
      const ScopedTuning scoped(look.tuning);
      SCOPED_TRACE(std::string(c.what) + look.note);
      TempFolder folder;
      FakePlatform platform;
      const FileName second = sheetIn(folder, 2);
      if (c.pipe) {
        ASSERT_EQ(::mkfifo(second.native().c_str(), 0600), 0);
      } else {
        std::filesystem::create_directory(second.native());
      }

      EXPECT_EQ(run(platform, folder, 3), RunEnd::Unreadable);

      EXPECT_FALSE(std::filesystem::exists(sheetIn(folder, 1).native()));
      EXPECT_FALSE(std::filesystem::exists(sheetIn(folder, 3).native()));
      ASSERT_EQ(platform.messages.size(), 1u);
      EXPECT_EQ(platform.messages[0].icon, MessageIcon::Error);
      EXPECT_EQ(platform.messages[0].message,
                concatText(gbk("无法读取要替换的习题文件,未生成习题:\n"), second.toText(),
                           gbk("\n原因:"), reasonOf(c.errorCode)));
      EXPECT_EQ(platform.texts[Control::提示编辑框], gbk("未导入题库"));
      EXPECT_TRUE(platform.openedDocuments.empty());
    }
}

// Sheets with a pupil's work are listed in one question for the whole run; 否 writes
// nothing, 是 replaces them as every other sheet is. Fresh sheets are not asked about.
TEST(SheetRun, SheetsWithWorkAreReplacedOnlyWhenTheTeacherSaysSo) {
  const std::string answered = gbk("1:q(B)\r\nA:b  B:d  C:a  D:c  \r\n");
  const std::string reviewed = gbk("已批阅,你的答案全部正确！\r\n") + kSheet;
  struct Case {
    const char* what;
    std::vector<MessageAnswer> answers;
    bool asked, written;
  } cases[] = {
      {"否", {MessageAnswer::No}, true, false},
      {"the box closed", {MessageAnswer::Cancel}, true, false},
      {"the box not shown", {MessageAnswer::NotShown}, true, false},
      {"是", {MessageAnswer::Yes}, true, true},
  };
  for (const Look& look : bothLooks())
    for (const Case& c : cases) {
      const ScopedTuning scoped(look.tuning);
      SCOPED_TRACE(std::string(c.what) + look.note);
      TempFolder folder;
      FakePlatform platform;
      platform.messageAnswers.assign(c.answers.begin(), c.answers.end());
      writeBytes(sheetIn(folder, 1).native(), answered);
      writeBytes(sheetIn(folder, 2).native(), "1:q()\r\nA:a  B:b  C:c  D:d  \r\n");
      writeBytes(sheetIn(folder, 3).native(), reviewed);

      EXPECT_EQ(run(platform, folder, 4), c.written ? RunEnd::Done : RunEnd::Declined);

      ASSERT_EQ(platform.messages.size(), 1u);
      const FakePlatform::MessageCall& box = platform.messages[0];
      EXPECT_EQ(box.title, gbk("生成习题"));
      EXPECT_EQ(box.buttons, MessageButtons::YesNo);
      EXPECT_EQ(box.message, gbk("这些习题已有学生的答案,生成新习题会替换它们。替换吗?\r\n"
                                 "打乱的习题[1].txt\r\n打乱的习题[3].txt"));
      if (c.written) {
        EXPECT_EQ(readBytes(sheetIn(folder, 1).native()), kSheet);
        EXPECT_EQ(platform.openedDocuments.size(), 4u);
        EXPECT_EQ(platform.texts[Control::提示编辑框], gbk("生成完毕4"));
      } else {
        EXPECT_EQ(readBytes(sheetIn(folder, 1).native()), answered);
        EXPECT_EQ(readBytes(sheetIn(folder, 2).native()), "1:q()\r\nA:a  B:b  C:c  D:d  \r\n");
        EXPECT_EQ(readBytes(sheetIn(folder, 3).native()), reviewed);
        EXPECT_FALSE(std::filesystem::exists(sheetIn(folder, 4).native()));
        EXPECT_TRUE(platform.openedDocuments.empty());
        EXPECT_EQ(platform.texts[Control::提示编辑框], gbk("未生成:习题已有学生的答案"));
      }
    }

  // A folder of fresh and blank sheets only: replaced without a question.
  TempFolder folder;
  FakePlatform platform;
  writeBytes(sheetIn(folder, 1).native(), "1:q(  )\r\nA:a  B:b  C:c  D:d  \r\n");
  EXPECT_EQ(run(platform, folder), RunEnd::Done);
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_EQ(readBytes(sheetIn(folder, 1).native()), kSheet);
}

// A long list names the first ten sheets and how many there are.
TEST(WindowRunReport, AskAboutManySheetsNamesTenAndTheCount) {
  FakePlatform platform;
  std::vector<FileName> sheets;
  for (int32_t n = 1; n <= 12; ++n)
    sheets.push_back(FileName::fromText(gbk("打乱的习题[") + std::to_string(n) + "].txt"));
  platform.messageAnswers = {MessageAnswer::Yes};
  EXPECT_TRUE(WindowRunReport(platform).replaceSheetsWithWork(sheets));
  ASSERT_EQ(platform.messages.size(), 1u);
  const Text& text = platform.messages[0].message;
  EXPECT_NE(text.find(gbk("打乱的习题[10].txt\r\n...共12份")), std::string::npos);
  EXPECT_EQ(text.find(gbk("打乱的习题[11].txt")), std::string::npos);
  EXPECT_TRUE(platform.setTextCalls.empty());
}

TEST(WindowRunReport, CopiesAndShowsEachLineLeftOutInTurn) {
  FakePlatform platform;
  const std::string lines[] = {"5-2=//3", "", gbk("题//甲")};
  const std::vector<std::string_view> views(std::begin(lines), std::end(lines));

  WindowRunReport(platform).linesLeftOut(1, views);

  EXPECT_EQ(platform.clipboardCalls, std::vector<Text>(std::begin(lines), std::end(lines)));
  ASSERT_EQ(platform.messages.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(platform.messages[i].message, gbk("题目已复制:") + lines[i]);
    EXPECT_EQ(platform.messages[i].title, gbk("发现错误,分割后答案不足生成."));
    EXPECT_EQ(platform.messages[i].icon, MessageIcon::Error);
    EXPECT_EQ(platform.messages[i].buttons, MessageButtons::Ok);
    EXPECT_EQ(platform.messages[i].modality, Modality::System);
  }

  FakePlatform quiet;
  WindowRunReport(quiet).linesLeftOut(1, {});
  EXPECT_TRUE(quiet.messages.empty());
  EXPECT_TRUE(quiet.clipboardCalls.empty());
}

}  // namespace
}  // namespace drill
