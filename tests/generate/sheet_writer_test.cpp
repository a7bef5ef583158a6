// writeSheet and reportRejectedLines: the planned sheet's file, what a written sheet and a
// failed write show, and how unusable lines are reported.
#include "generate/sheet_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/file.h"
#include "generate/make_sheet.h"
#include "support/handler_files.h"

namespace drill {
namespace {

// The sheet of the given number inside `folder`, as the program names it.
FileName sheetIn(const TempFolder& folder, int32_t number) {
  return FileName::fromNative(folder.path().string())
      .child(FileName::fromText(gbk("打乱的习题[") + std::to_string(number) + "].txt"));
}

// A plan of the given drawn lines under the default settings, as planSheet would make it
// for a code-page-936 bank.
SheetPlan planOf(const std::vector<std::string_view>& lines) {
  SheetPlan plan;
  plan.drawnLines = lines;
  return plan;
}

const std::string kLine = "q//a//b//c//d";
// With the tick held at 1000 and a fresh counter, the first four-answer order drawn is
// fields 3, 5, 2, 4.
const std::string kSheet = "1:q()\r\nA:b  B:d  C:a  D:c  \r\n";

bool write(FakePlatform& platform, const FileName& path, int32_t number) {
  RandomSource random([&platform] { return platform.tickCount(); });
  return writeSheet(platform, planOf({kLine}), random, path, number);
}

TEST(WriteSheet, WritesThePlannedSheetReportsAndOpens) {
  TempFolder folder;
  FakePlatform platform;
  const FileName path = sheetIn(folder, 1);

  EXPECT_TRUE(write(platform, path, 1));

  EXPECT_EQ(readBytes(path.native()), kSheet);
  EXPECT_EQ(platform.texts[Control::提示编辑框], gbk("生成完毕1"));
  EXPECT_EQ(platform.openedDocuments, std::vector<FileName>{path});
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_EQ(std::filesystem::path(path.native()).parent_path(), folder.path());
}

TEST(WriteSheet, NameAndStatusCarryTheSheetNumberAndAnOldSheetIsReplaced) {
  TempFolder folder;
  FakePlatform platform;
  const FileName path = sheetIn(folder, 12);
  writeBytes(path.native(), std::string(500, 'x'));
  EXPECT_TRUE(write(platform, path, 12));
  EXPECT_EQ(readBytes(path.native()), kSheet);
  EXPECT_EQ(platform.texts[Control::提示编辑框], gbk("生成完毕12"));
  EXPECT_EQ(platform.openedDocuments, std::vector<FileName>{path});
}

// Whether a file of the sheet's name exists afterwards says nothing: a folder of that
// name exists, and an old read-only sheet too. Only the write itself counts.
TEST(WriteSheet, AFailedWriteIsReportedWithTheFileAndTheReason) {
  enum class Obstacle { kFolderOfThatName, kReadOnlyOldSheet, kFolderRemoved };
  struct Case {
    const char* what;
    Obstacle obstacle;
    int errorCode;
  };
  const Case cases[] = {
      {"a folder has the sheet's name", Obstacle::kFolderOfThatName, EISDIR},
      {"the old sheet is read-only", Obstacle::kReadOnlyOldSheet, EACCES},
      {"the sheet's folder is gone", Obstacle::kFolderRemoved, ENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    FakePlatform platform;
    const FileName path = sheetIn(folder, 1);
    switch (c.obstacle) {
      case Obstacle::kFolderOfThatName:
        std::filesystem::create_directory(path.native());
        break;
      case Obstacle::kReadOnlyOldSheet:
        writeBytes(path.native(), "old");
        ::chmod(path.native().c_str(), 0444);
        break;
      case Obstacle::kFolderRemoved:
        std::filesystem::remove(folder.path());
        break;
    }

    EXPECT_FALSE(write(platform, path, 1));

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

TEST(ReportRejectedLines, CopiesAndShowsEachLineInTurn) {
  FakePlatform platform;
  const std::string lines[] = {"5-2=//3", "", gbk("题//甲")};
  const std::vector<std::string_view> views(std::begin(lines), std::end(lines));

  reportRejectedLines(platform, views);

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
  reportRejectedLines(quiet, {});
  EXPECT_TRUE(quiet.messages.empty());
  EXPECT_TRUE(quiet.clipboardCalls.empty());
}

}  // namespace
}  // namespace drill
