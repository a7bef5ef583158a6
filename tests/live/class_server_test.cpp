// A whole class through a real HTTP client on 127.0.0.1: pupils entering, reloading,
// handing in once, refused names, forged and malformed hand-ins, a failing write, the
// teacher's page, and the files on disk at the end.
#include "live/class_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#ifndef _WIN32
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <mutex>
#include <regex>

#include "check/class_statistics.h"
#include "check/class_summary.h"
#include "core/local_time.h"
#include "live/live_class.h"
#include "support/fake_platform.h"
#include "support/hex_bytes.h"
#include "support/temp_files.h"

namespace drill {
namespace {

using testing::gbk;

class RecordingListener : public LiveClassListener {
 public:
  void pupilEntered(std::string_view pupil, ClassCounts) override {
    std::lock_guard lock(mutex);
    events.push_back("entered " + innerToUtf8(pupil));
  }
  void handedIn(std::string_view pupil, const SheetResult& result, ClassCounts counts) override {
    std::lock_guard lock(mutex);
    events.push_back("handed in " + innerToUtf8(pupil) + " " +
                     innerToUtf8(scoreText(result.marks)) + " " +
                     innerToUtf8(classStatusText(counts)));
  }
  void notSaved(std::string_view pupil, const FileName&, const std::error_code&) override {
    std::lock_guard lock(mutex);
    events.push_back("not saved " + innerToUtf8(pupil));
  }
  std::mutex mutex;
  std::vector<std::string> events;
};

constexpr std::string_view kBank =
    "3+4=//7//6//8//9\r\n首都?//北京//上海//广州//以上都对\r\n2*3=//6//9//5//8\r\n"
    "<b>x</b>&//是//否//不知道//都不对\r\n";

// One browser: its own cookie, kept between requests as a browser keeps it.
class Browser {
 public:
  explicit Browser(int port) : client_("127.0.0.1", port) {
    client_.set_connection_timeout(5);
    client_.set_read_timeout(10);
  }
  httplib::Result get(const std::string& path) { return client_.Get(path.c_str(), headers()); }
  httplib::Result post(const std::string& path, const httplib::Params& params) {
    httplib::Result result = client_.Post(path.c_str(), headers(), params);
    if (result && result->has_header("Set-Cookie")) {
      const std::string cookie = result->get_header_value("Set-Cookie");
      cookie_ = cookie.substr(0, cookie.find(';'));
    }
    return result;
  }
  std::string token() const { return cookie_.empty() ? std::string() : cookie_.substr(6); }

 private:
  httplib::Headers headers() const {
    return cookie_.empty() ? httplib::Headers() : httplib::Headers{{"Cookie", cookie_}};
  }
  httplib::Client client_;
  std::string cookie_;
};

std::string sheetIdOf(const std::string& page) {
  std::smatch found;
  if (!std::regex_search(page, found, std::regex("name=\"sheet\" value=\"([0-9a-f]+)\"")))
    return {};
  return found[1];
}

class ClassServerTest : public ::testing::Test {
 protected:
  ClassServerTest() {
    LiveClassSetup setup;
    setup.bank = std::make_shared<const TextFile>(TextFile::fromText(gbk(kBank)));
    setup.settings.questionsPerSheet = 3;
    setup.folder = FileName::fromNative(folder.path().string());
    setup.clock = [] { return 4242u; };
    live = std::make_unique<LiveClass>(std::move(setup), listener);
    server = std::make_unique<ClassServer>(*live);
    ClassServerOptions options;
    options.host = "127.0.0.1";
    options.firstPort = 28080;
    options.threads = 4;
    port = server->start(options);
  }
  std::filesystem::path sheetFile(std::string_view piece) const {
    return folder.path() / std::filesystem::u8path("打乱的习题[" + std::string(piece) + "].txt");
  }

  testing::TempFolder folder;
  RecordingListener listener;
  std::unique_ptr<LiveClass> live;
  std::unique_ptr<ClassServer> server;
  int port = 0;
};

TEST_F(ClassServerTest, AWholeClass) {
  ASSERT_NE(port, 0);
  ASSERT_EQ(server->addresses(),
            std::vector<std::string>{"http://127.0.0.1:" + std::to_string(port) + "/"});

  // 张三 enters, reloads and gets the same sheet.
  Browser zhang(port);
  ASSERT_EQ(zhang.get("/")->status, 200);
  ASSERT_EQ(zhang.post("/enter", {{"name", " 张三 "}})->status, 303);
  const std::string sheetPage = zhang.get("/sheet")->body;
  const std::string zhangSheet = sheetIdOf(sheetPage);
  ASSERT_EQ(zhangSheet.size(), 32u);
  EXPECT_EQ(zhang.get("/sheet")->body, sheetPage);
  EXPECT_EQ(zhang.get("/")->status, 303) << "a browser that entered goes to its sheet";

  // Another browser with the same bare name is refused; with a 学号 it is another pupil.
  Browser other(port);
  const httplib::Result taken = other.post("/enter", {{"name", "张三"}});
  EXPECT_EQ(taken->status, 409);
  EXPECT_NE(taken->body.find("学号"), std::string::npos);
  EXPECT_EQ(other.token(), "");

  // 李四 with a 学号 moves to another computer and gets the same sheet there.
  Browser li(port), liElsewhere(port);
  ASSERT_EQ(li.post("/enter", {{"name", "李四"}, {"number", "12"}})->status, 303);
  ASSERT_EQ(liElsewhere.post("/enter", {{"name", "李四"}, {"number", "12"}})->status, 303);
  const std::string liSheet = sheetIdOf(li.get("/sheet")->body);
  EXPECT_EQ(sheetIdOf(liElsewhere.get("/sheet")->body), liSheet);
  EXPECT_NE(liSheet, zhangSheet);

  // Forged and malformed hand-ins change nothing.
  struct Bad {
    const char* name;
    Browser* browser;
    httplib::Params fields;
    int status;
  };
  Browser stranger(port);
  const Bad bad[] = {
      {"another pupil's sheet", &zhang, {{"sheet", liSheet}, {"q1", "1"}}, 403},
      {"no sheet id", &zhang, {{"q1", "1"}}, 403},
      {"a question not on the sheet", &zhang, {{"sheet", zhangSheet}, {"q4", "1"}}, 400},
      {"an option that does not exist", &zhang, {{"sheet", zhangSheet}, {"q1", "5"}}, 400},
      {"an answer twice", &zhang, {{"sheet", zhangSheet}, {"q1", "1"}, {"q1", "2"}}, 400},
      {"no name entered", &stranger, {{"sheet", zhangSheet}, {"q1", "1"}}, 403},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.name);
    const httplib::Result result = b.browser->post("/hand-in", b.fields);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, b.status);
  }
  EXPECT_FALSE(std::filesystem::exists(sheetFile("张三")));
  EXPECT_FALSE(std::filesystem::exists(sheetFile("12-李四")));

  // A body of the wrong kind, an unreadable body and one too large.
  httplib::Client raw("127.0.0.1", port);
  raw.set_read_timeout(10);
  EXPECT_EQ(raw.Post("/hand-in", "%zz&&==&q1", "application/x-www-form-urlencoded")->status, 403);
  EXPECT_EQ(
      raw.Post("/enter", std::string(200 * 1024, 'a'), "application/x-www-form-urlencoded")->status,
      413);
  EXPECT_EQ(raw.Post("/enter", "\xff\xfe", "application/x-www-form-urlencoded")->status, 400);

  // 张三 hands in: the answered sheet on disk, marked as 核对答案 marks it.
  ASSERT_EQ(zhang.post("/hand-in", {{"sheet", zhangSheet}, {"q1", "2"}, {"q3", "1"}})->status, 303);
  const std::string result = zhang.get("/sheet")->body;
  EXPECT_NE(result.find("得分"), std::string::npos);
  const std::optional<PupilView> view = live->pupil(zhang.token());
  ASSERT_TRUE(view && view->result);
  const Bytes answered = answeredSheetBytes(*view->sheet, {1, std::nullopt, 0});
  const std::string onDisk = testing::readBytes(sheetFile("张三"));
  EXPECT_EQ(hexBytes(onDisk), hexBytes(reviewedSheetBytes(answered, view->result->marks.header)));
  EXPECT_EQ(view->result->marks, markAnswers(gbk(kBank), answered, Settings()));

  // A second hand-in, a replay with other answers, is refused and changes nothing.
  const httplib::Result again = zhang.post("/hand-in", {{"sheet", zhangSheet}, {"q1", "1"}});
  EXPECT_EQ(again->status, 409);
  EXPECT_EQ(testing::readBytes(sheetFile("张三")), onDisk);

  // A write that fails: the pupil may press 交卷 again, and then it is saved.
  Browser wang(port);
  ASSERT_EQ(wang.post("/enter", {{"name", "王五"}})->status, 303);
  const std::string wangSheet = sheetIdOf(wang.get("/sheet")->body);
  std::filesystem::create_directory(sheetFile("王五"));  // nothing can be written there
  const httplib::Result failed = wang.post("/hand-in", {{"sheet", wangSheet}, {"q2", "3"}});
  EXPECT_EQ(failed->status, 500);
  EXPECT_NE(failed->body.find("没有保存"), std::string::npos);
  EXPECT_NE(failed->body.find("name=\"q2\" value=\"3\" checked"), std::string::npos)
      << "the answers are shown again";
  std::filesystem::remove(sheetFile("王五"));
  EXPECT_EQ(wang.post("/hand-in", {{"sheet", wangSheet}, {"q2", "3"}})->status, 303);
  EXPECT_TRUE(std::filesystem::is_regular_file(sheetFile("王五")));

  // An earlier class's answered sheet of the same name is never replaced.
  const std::string earlier = "1:3+4=(B)\r\nA:8  B:7  C:9  D:6  \r\n";
  testing::writeBytes(sheetFile("赵六"), earlier);
  Browser zhao(port);
  EXPECT_EQ(zhao.post("/enter", {{"name", "赵六"}})->status, 409);
  EXPECT_EQ(testing::readBytes(sheetFile("赵六")), earlier);

  // Nothing else is served: no file, no folder, no report without its key.
  const std::string unknown = raw.Get("/nothing-here")->body;
  for (const std::string path :
       {"/bank.txt", "/../../etc/passwd", "/%2e%2e/%2e%2e/etc/passwd", "/teacher/",
        "/teacher/0123456789abcdef0123456789abcdef", "/sheet/../bank.txt"}) {
    SCOPED_TRACE(path);
    const httplib::Result got = raw.Get(path.c_str());
    ASSERT_TRUE(got);
    EXPECT_EQ(got->status, 404);
    EXPECT_EQ(got->body, unknown);
  }
  const httplib::Result report = raw.Get(server->teacherPath().c_str());
  ASSERT_EQ(report->status, 200);
  EXPECT_NE(report->body.find("张三"), std::string::npos);
  EXPECT_NE(report->body.find("12-李四"), std::string::npos);
  EXPECT_NE(report->body.find("课堂练习:已交2人/进入3人"), std::string::npos);
  EXPECT_NE(report->body.find("<svg"), std::string::npos);
  const httplib::Result classReport = raw.Get((server->teacherPath() + "/report").c_str());
  ASSERT_EQ(classReport->status, 200);
  EXPECT_NE(classReport->body.find("王五"), std::string::npos);
  EXPECT_NE(classReport->body.find("http-equiv=\"refresh\""), std::string::npos);
  EXPECT_EQ(raw.Get("/teacher/0123456789abcdef0123456789abcdef/report")->body, unknown);

  // The end: later requests are refused, the results are the sheets handed in.
  server->stop();
  const std::vector<SheetResult> results = live->end();
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].path.leaf().toText(), gbk("打乱的习题[张三].txt"));
  EXPECT_EQ(results[1].path.leaf().toText(), gbk("打乱的习题[王五].txt"));
  EXPECT_EQ(live->enter("新", "", "").outcome, EnterOutcome::Ended);
  const WrittenSummary summary =
      writeClassSummary(FileName::fromNative(folder.path().string()), classStatistics(results),
                        results, live->bank(), localTimeNow());
  EXPECT_TRUE(summary.failures.empty());
  EXPECT_FALSE(summary.pupils.empty());
  const std::string pupils = testing::readBytes(summary.pupils.native());
  EXPECT_NE(pupils.find("张三"), std::string::npos);
  EXPECT_NE(pupils.find("王五"), std::string::npos);

  std::lock_guard lock(listener.mutex);
  const std::vector<std::string> expected = {"entered 张三", "entered 12-李四", "entered 王五",
                                             "not saved 王五"};
  ASSERT_GE(listener.events.size(), 6u);
  EXPECT_EQ(listener.events[0], expected[0]);
  EXPECT_EQ(listener.events[1], expected[1]);
  EXPECT_EQ(listener.events[4], expected[3]);
  EXPECT_NE(listener.events[5].find("课堂练习:已交2人/进入3人"), std::string::npos);
}

#ifndef _WIN32
TEST_F(ClassServerTest, ASlowClientDoesNotHoldTheOthers) {
  ASSERT_NE(port, 0);
  // Two half-sent requests take two of the four threads until they time out.
  std::vector<int> slow;
  for (int i = 0; i < 2; ++i) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const std::string half = "POST /enter HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\nna";
    ASSERT_EQ(::send(fd, half.data(), half.size(), 0), static_cast<ssize_t>(half.size()));
    slow.push_back(fd);
  }
  for (int i = 0; i < 5; ++i) {
    Browser pupil(port);
    const httplib::Result got = pupil.get("/");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->status, 200);
  }
  for (const int fd : slow) ::close(fd);
}
#endif

TEST(ClassServerPorts, APortAnotherServerListensOnIsPassedOver) {
  // Another server on the first port, with the library's own socket options.
  httplib::Server other;
  ASSERT_TRUE(other.bind_to_port("127.0.0.1", 28700));
  RecordingListener listener;
  LiveClassSetup setup;
  setup.bank = std::make_shared<const TextFile>(TextFile::fromText(gbk(kBank)));
  setup.clock = [] { return 1u; };
  LiveClass live(std::move(setup), listener);
  ClassServer server(live);
  ClassServerOptions options;
  options.host = "127.0.0.1";
  options.firstPort = 28700;
  options.portsTried = 3;
  EXPECT_EQ(server.start(options), 28701);
  // And a class on a port makes the port taken for the next class.
  LiveClass second(LiveClassSetup(live.setup()), listener);
  ClassServer next(second);
  EXPECT_EQ(next.start(options), 28702);
}

TEST(LiveClassNames, RefusesNamesThatAreNoNames) {
  testing::TempFolder folder;
  RecordingListener listener;
  LiveClassSetup setup;
  setup.bank = std::make_shared<const TextFile>(TextFile::fromText(gbk(kBank)));
  setup.folder = FileName::fromNative(folder.path().string());
  setup.clock = [] { return 1u; };
  setup.roster = {{"1", gbk("张三")}, {"2", gbk("李四")}};
  LiveClass live(std::move(setup), listener);
  struct Case {
    const char* name;
    std::string typed, number;
    EnterOutcome outcome;
  };
  const Case cases[] = {
      {"on the list", "张三", "", EnterOutcome::Entered},
      {"blanks around", "　李四 ", "3", EnterOutcome::Entered},
      {"not on the list", "王五", "", EnterOutcome::NotOnRoster},
      {"empty", "", "", EnterOutcome::BadName},
      {"blanks only", " \t　", "", EnterOutcome::BadName},
      {"a control character", "张\n三", "", EnterOutcome::BadName},
      {"a C1 control character", "张\xc2\x85三", "", EnterOutcome::BadName},
      {"not UTF-8", "\xd5\xc5", "", EnterOutcome::BadName},
      {"21 characters", std::string(21 * 3 / 3, 'a'), "", EnterOutcome::BadName},
      {"a 学号 with a separator", "张三", "1/2", EnterOutcome::BadNumber},
      {"a 学号 with a blank inside", "张三", "1 2", EnterOutcome::BadNumber},
      {"a 学号 of 21 digits", "张三", std::string(21, '1'), EnterOutcome::BadNumber},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(live.enter(c.typed, c.number, "").outcome, c.outcome);
  }
  EXPECT_EQ(live.counts().entered, 2);
}

TEST(LiveClassNames, TellsTheClassListsSheetsThatHoldEarlierWork) {
  testing::TempFolder folder;
  testing::writeBytes(folder.path() / std::filesystem::u8path("打乱的习题[张三].txt"),
                      "1:3+4=(B)\r\nA:8  B:7  C:9  D:6  \r\n");
  testing::writeBytes(folder.path() / std::filesystem::u8path("打乱的习题[李四].txt"),
                      "1:3+4=()\r\nA:8  B:7  C:9  D:6  \r\n");
  RecordingListener listener;
  LiveClassSetup setup;
  setup.bank = std::make_shared<const TextFile>(TextFile::fromText(gbk(kBank)));
  setup.folder = FileName::fromNative(folder.path().string());
  setup.clock = [] { return 1u; };
  setup.roster = {{"", gbk("张三")}, {"", gbk("李四")}, {"", gbk("王五")}};
  LiveClass live(std::move(setup), listener);
  const std::vector<FileName> earlier = live.earlierWork();
  ASSERT_EQ(earlier.size(), 1u);
  EXPECT_EQ(earlier[0].leaf().toText(), gbk("打乱的习题[张三].txt"));
  EXPECT_EQ(live.enter("张三", "", "").outcome, EnterOutcome::EarlierWork);
  EXPECT_EQ(live.enter("李四", "", "").outcome, EnterOutcome::Entered)
      << "empty brackets are no work";
}

}  // namespace
}  // namespace drill
