// Each button runs its own handler: a click leaves the same record on the fake platform
// as calling that handler directly.
#include "app/handler_wiring.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <sstream>

#include "core/about.h"
#include "app/main_window.h"
#include "check/marking_handler.h"
#include "generate/generation_handlers.h"
#include "tests/support/fake_platform.h"

namespace drill {
namespace {

using testing::FakePlatform;

// Everything the fake saw, in one comparable list.
std::vector<std::string> transcript(const FakePlatform& p) {
  std::vector<std::string> lines;
  for (const auto& [control, text] : p.setTextCalls) {
    lines.push_back("set " + std::to_string(static_cast<int>(control)) + " " + text);
  }
  for (const auto& [control, text] : p.appendCalls) {
    lines.push_back("append " + std::to_string(static_cast<int>(control)) + " " + text);
  }
  for (const auto& call : p.dialogCalls) lines.push_back("dialog " + call.initialName);
  for (const auto& call : p.messages) {
    lines.push_back("message " + call.message + " " + std::to_string(call.flags) + " " +
                    call.title);
  }
  for (const auto& text : p.clipboardCalls) lines.push_back("clipboard " + text);
  for (const auto& name : p.openedDocuments) lines.push_back("document " + name.native());
  for (const auto& page : p.openedPages) lines.push_back("page " + page);
  return lines;
}

TEST(HandlerWiringTest, EachButtonRunsItsHandler) {
  QTemporaryDir folder;  // sheets written by the generation land here
  ASSERT_TRUE(folder.isValid());
  const QString savedDir = QDir::currentPath();
  QDir::setCurrent(folder.path());

  const AboutSettings about{"10000", "https://example.org/drillsheets/"};
  using Handler = std::function<void(Platform&, Session&, RandomSource&)>;
  struct Case {
    const char* button;
    Handler handler;
  };
  const Case cases[] = {
      {"导入题目", [](Platform& p, Session& s, RandomSource&) { importQuestionBank(p, s); }},
      {"生成习题", [](Platform& p, Session& s, RandomSource& r) { generateSheets(p, s, r); }},
      {"样本按钮", [](Platform& p, Session&, RandomSource& r) { showFormatSample(p, r); }},
      {"核对检查按钮", [](Platform& p, Session&, RandomSource&) { showFormatHelp(p); }},
      {"核对答案", [](Platform& p, Session& s, RandomSource&) { markSheet(p, s); }},
      {"说明",
       [&](Platform& p, Session&, RandomSource&) { showAbout(p, about.contact, about.worksUrl); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    FakePlatform clicked;
    clicked.messageAnswers = {mbResult::kYes};
    Session clickedSession;
    RandomSource clickedRandom([&clicked] { return clicked.tickCount(); });
    MainWindow window;
    connectHandlers(window, clicked, clickedSession, clickedRandom, about);
    auto* button = window.findChild<QPushButton*>(QString::fromUtf8(c.button));
    ASSERT_NE(button, nullptr);
    button->click();

    FakePlatform direct;
    direct.messageAnswers = {mbResult::kYes};
    Session directSession;
    RandomSource directRandom([&direct] { return direct.tickCount(); });
    c.handler(direct, directSession, directRandom);

    EXPECT_FALSE(transcript(direct).empty());
    EXPECT_EQ(transcript(clicked), transcript(direct));
    EXPECT_EQ(clickedSession.questionBank, directSession.questionBank);
    EXPECT_EQ(clickedSession.lastSheetPath, directSession.lastSheetPath);
  }
  QDir::setCurrent(savedDir);
}

}  // namespace
}  // namespace drill
