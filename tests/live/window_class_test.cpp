// 课堂练习 in a window, with the scripted platform: the button's two captions, the
// addresses and the teacher's page shown, the server's news reaching the window only on
// its own thread, and the end writing what 核对答案 writes for a class.
#include "live/window_class.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <regex>

#include "support/fake_platform.h"
#include "support/temp_files.h"

namespace drill {
namespace {

using testing::FakePlatform;
using testing::gbk;

// Each test its own ports, so that tests running at once do not meet.
ClassServerOptions loopbackOptions(int firstPort) {
  ClassServerOptions options;
  options.host = "127.0.0.1";
  options.firstPort = firstPort;
  options.threads = 4;
  return options;
}

TEST(WindowClass, StartsServesAndEndsAClass) {
  testing::TempFolder folder;
  FakePlatform platform;
  platform.texts[Control::抽提数编辑框] = "2";
  const PickedFolder picked(FileName::fromNative(folder.path().string()));
  WindowClass classroom(platform, nullptr, loopbackOptions(28180));

  // Without a bank nothing starts.
  classroom.click(TextFile(), picked, {});
  EXPECT_FALSE(classroom.running());
  EXPECT_EQ(platform.texts[Control::提示编辑框], gbk("请先导入题目,再开始课堂练习。"));

  const TextFile bank = TextFile::fromText(gbk("3+4=//7//6//8//9\r\n2*3=//6//9//5//8\r\n"));
  classroom.click(bank, picked, {});
  ASSERT_TRUE(classroom.running());
  EXPECT_EQ(platform.buttonTexts["课堂练习"], gbk("结束练习"));
  EXPECT_EQ(platform.texts[Control::提示编辑框], gbk("课堂练习:已交0人/进入0人"));
  const Text& output = platform.texts[Control::样本编辑框];
  std::smatch found;
  const std::string shown = innerToUtf8(output);
  ASSERT_TRUE(std::regex_search(shown, found, std::regex("http://127\\.0\\.0\\.1:(\\d+)/\r\n")));
  const int port = std::stoi(found[1]);
  ASSERT_EQ(platform.openedPages.size(), 1u);
  EXPECT_TRUE(platform.openedPages[0].starts_with("http://127.0.0.1:" + std::to_string(port) +
                                                  "/teacher/"));
  EXPECT_NE(output.find(platform.openedPages[0]), Text::npos) << "the report's address is shown";
  EXPECT_NE(output.find("\xa8\x80"), Text::npos) << "the QR code's dark modules";

  // A pupil hands in; the window hears of it only when its own thread runs the news.
  httplib::Client pupil("127.0.0.1", port);
  pupil.set_read_timeout(10);
  const httplib::Result entered = pupil.Post("/enter", httplib::Params{{"name", "小明"}});
  ASSERT_TRUE(entered);
  ASSERT_EQ(entered->status, 303);
  const std::string cookie = entered->get_header_value("Set-Cookie").substr(0, 38);
  const httplib::Headers headers{{"Cookie", cookie}};
  const std::string page = pupil.Get("/sheet", headers)->body;
  ASSERT_TRUE(std::regex_search(page, found, std::regex("name=\"sheet\" value=\"([0-9a-f]+)\"")));
  const httplib::Result handedIn =
      pupil.Post("/hand-in", headers, httplib::Params{{"sheet", found[1]}, {"q1", "1"}});
  ASSERT_EQ(handedIn->status, 303);
  EXPECT_EQ(platform.texts[Control::提示编辑框], gbk("课堂练习:已交0人/进入0人"));
  EXPECT_EQ(platform.runWindowTasks(), 3u);
  EXPECT_EQ(platform.texts[Control::提示编辑框], gbk("课堂练习:已交1人/进入1人"));
  EXPECT_NE(output.find(gbk("交卷:小明 得分")), Text::npos);

  // 结束练习: the summaries of a marked class, the per-pupil one opened, the button back.
  classroom.click(bank, picked, {});
  EXPECT_FALSE(classroom.running());
  EXPECT_EQ(platform.buttonTexts["课堂练习"], gbk("课堂练习"));
  EXPECT_EQ(platform.texts[Control::提示编辑框], gbk("已批阅1份"));
  ASSERT_EQ(platform.openedDocuments.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(platform.openedDocuments[0].native()));
  EXPECT_TRUE(
      std::filesystem::exists(folder.path() / std::filesystem::u8path("打乱的习题[小明].txt")));
  // And the sheets as drawn, with their key, as a print file the output box names.
  const std::filesystem::path print =
      folder.path() / std::filesystem::u8path("打乱的习题-打印.html");
  ASSERT_TRUE(std::filesystem::exists(print));
  EXPECT_NE(platform.texts[Control::样本编辑框].find(gbk("打印版:")), Text::npos);
  const std::string html = testing::readBytes(print.string());
  EXPECT_NE(html.find("小明"), std::string::npos);
  EXPECT_NE(html.find("3+4="), std::string::npos);
  EXPECT_NE(html.find("<span class=\"blank\">"), std::string::npos);
  EXPECT_FALSE(std::regex_search(html, std::regex("=\\([A-D]\\)")))
      << "the sheets are printed unanswered";
  EXPECT_FALSE(pupil.Get("/"));
}

TEST(WindowClass, ClosingTheWindowEndsTheClassAndKeepsWhatWasHandedIn) {
  testing::TempFolder folder;
  FakePlatform platform;
  const PickedFolder picked(FileName::fromNative(folder.path().string()));
  const TextFile bank = TextFile::fromText(gbk("3+4=//7//6//8//9\r\n"));
  {
    WindowClass classroom(platform, nullptr, loopbackOptions(28200));
    classroom.click(bank, picked, {});
    ASSERT_TRUE(classroom.running());
    std::smatch port;
    const std::string shown = innerToUtf8(platform.texts[Control::样本编辑框]);
    ASSERT_TRUE(std::regex_search(shown, port, std::regex("http://127\\.0\\.0\\.1:(\\d+)/")));
    httplib::Client pupil("127.0.0.1", std::stoi(port[1]));
    const httplib::Result entered = pupil.Post("/enter", httplib::Params{{"name", "小红"}});
    ASSERT_TRUE(entered);
    const httplib::Headers headers{
        {"Cookie", entered->get_header_value("Set-Cookie").substr(0, 38)}};
    const std::string page = pupil.Get("/sheet", headers)->body;
    std::smatch found;
    ASSERT_TRUE(std::regex_search(page, found, std::regex("name=\"sheet\" value=\"([0-9a-f]+)\"")));
    ASSERT_EQ(pupil.Post("/hand-in", headers, httplib::Params{{"sheet", found[1]}})->status, 303);
  }
  EXPECT_EQ(platform.texts[Control::提示编辑框], gbk("已批阅1份"));
  EXPECT_EQ(platform.openedDocuments.size(), 1u);
  platform.runWindowTasks();  // news left over from the class changes nothing any more
  EXPECT_EQ(platform.texts[Control::提示编辑框], gbk("已批阅1份"));
}

}  // namespace
}  // namespace drill
