// The folder sheets go to: it follows a confirmed pick and stays put on a cancel.
#include "core/picked_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_platform.h"

namespace drill {
namespace {

using testing::FakePlatform;
using testing::gbk;

const FileName kStart = FileName::fromNative("/start");

TEST(PickedFolder, StartsInTheStartFolderAndResolvesNamesInIt) {
  const PickedFolder folder(kStart);
  EXPECT_EQ(folder.folder(), kStart);
  EXPECT_EQ(folder.resolve(FileName::fromText(gbk("打乱的习题[1].txt"))).native(),
            "/start/打乱的习题[1].txt");
  // Without a start folder names stay as they are.
  EXPECT_EQ(PickedFolder(FileName()).resolve(FileName::fromNative("a.txt")).native(), "a.txt");
}

TEST(PickedFolder, PickFileMovesTheFolderOnlyOnAConfirmedPick) {
  struct Step {
    FakePlatform::DialogAnswer answer;
    std::optional<std::string> picked;
    std::string folderAfter;
  };
  const Step steps[] = {
      {{true, "/banks/math/bank.txt", {}}, "/banks/math/bank.txt", "/banks/math"},
      {{false, "", {}}, std::nullopt, "/banks/math"},
      {{true, "/x/😀/key.txt", {}}, "/x/😀/key.txt", "/x/😀"},
      // A name with no folder in it leaves the folder as it was.
      {{true, "bare.txt", {}}, "bare.txt", "/x/😀"},
      {{true, "/top.txt", {}}, "/top.txt", "/"},
  };
  FakePlatform platform;
  PickedFolder folder(kStart);
  const FileFilter filters[] = {{"T", "*.txt"}};
  std::string folderBefore = kStart.native();
  for (size_t i = 0; i < std::size(steps); ++i) {
    const Step& step = steps[i];
    SCOPED_TRACE(i);
    platform.dialogAnswers.push_back(step.answer);

    const std::optional<FileName> picked = folder.pickFile(platform, "prompt", filters);

    ASSERT_EQ(picked.has_value(), step.picked.has_value());
    if (picked) {
      EXPECT_EQ(picked->native(), *step.picked);
    }
    EXPECT_EQ(folder.folder().native(), step.folderAfter);
    // The dialog opens in the folder as it was before the pick.
    ASSERT_EQ(platform.dialogCalls.size(), i + 1);
    const FakePlatform::DialogCall& call = platform.dialogCalls.back();
    EXPECT_EQ(call.folder.native(), folderBefore);
    EXPECT_EQ(call.initialName, "prompt");
    EXPECT_FALSE(call.multiple);
    ASSERT_EQ(call.filters.size(), 1u);
    EXPECT_EQ(call.filters[0].patterns, "*.txt");
    folderBefore = step.folderAfter;
  }
}

TEST(PickedFolder, PickFilesTakesTheFirstFilesFolder) {
  FakePlatform platform;
  PickedFolder folder(kStart);
  platform.dialogAnswers.push_back({true, "/class/a/1.txt", {"/class/b/2.txt", "/c/3.txt"}});
  platform.dialogAnswers.push_back({false, "", {}});

  const std::vector<FileName> picked = folder.pickFiles(platform, "sheets", textFileFilters());
  ASSERT_EQ(picked.size(), 3u);
  EXPECT_EQ(picked[2].native(), "/c/3.txt");
  EXPECT_EQ(folder.folder().native(), "/class/a");

  EXPECT_TRUE(folder.pickFiles(platform, "sheets", textFileFilters()).empty());
  EXPECT_EQ(folder.folder().native(), "/class/a");

  ASSERT_EQ(platform.dialogCalls.size(), 2u);
  EXPECT_TRUE(platform.dialogCalls[0].multiple);
  EXPECT_EQ(platform.dialogCalls[0].folder, kStart);
  EXPECT_EQ(platform.dialogCalls[1].folder.native(), "/class/a");
}

TEST(PickedFolder, TextFileFiltersListTextFilesFirst) {
  const std::span<const FileFilter> filters = textFileFilters();
  ASSERT_EQ(filters.size(), 2u);
  EXPECT_EQ(filters[0].description, gbk("文本文件(*.txt)"));
  EXPECT_EQ(filters[0].patterns, "*.txt");
  EXPECT_EQ(filters[1].description, gbk("所有文件(*.*)"));
  EXPECT_EQ(filters[1].patterns, "*.*");
}

}  // namespace
}  // namespace drill
