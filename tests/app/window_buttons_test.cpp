// The button table as the Qt window wires it: each button's click leaves the same record
// on the fake platform, and the same window state, as calling its handler directly.
#include "frontend/window_buttons.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "check/marking_handler.h"
#include "core/about.h"
#include "generate/generation_handlers.h"
#include "roster/roster_handler.h"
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
  for (const auto& call : p.dialogCalls) {
    lines.push_back("dialog " + call.initialName + " in " + call.folder.native() +
                    (call.multiple ? " several" : " one"));
  }
  for (const auto& call : p.messages) {
    lines.push_back("message " + call.message + " " + call.title + " " +
                    std::to_string(static_cast<int>(call.icon)) + " " +
                    std::to_string(static_cast<int>(call.buttons)) + " " +
                    std::to_string(static_cast<int>(call.modality)));
  }
  for (const auto& text : p.clipboardCalls) lines.push_back("clipboard " + text);
  for (const auto& name : p.openedDocuments) lines.push_back("document " + name.native());
  for (const auto& page : p.openedPages) lines.push_back("page " + page);
  return lines;
}

TEST(HandlerWiringTest, EachButtonRunsItsHandler) {
  QTemporaryDir folder;  // sheets written by the generation land here
  ASSERT_TRUE(folder.isValid());
  // A bank is loaded, so that 生成习题 writes sheets and does not import instead.
  const Text bank = "3+4=//7//6//8//9\r\n2+2=//4//3//5//6\r\n";

  const AboutSettings about{"10000", "https://example.org/drillsheets/"};
  using Handler = std::function<void(Platform&, WindowState&)>;
  struct Case {
    const char* button;
    Handler handler;
  };
  const Case cases[] = {
      {"导入题目",
       [](Platform& p, WindowState& s) { importQuestionBank(p, s.folder, s.generation); }},
      {"生成习题",
       [](Platform& p, WindowState& s) { generateSheets(p, s.folder, s.generation, s.random); }},
      {"样本按钮", [](Platform& p, WindowState& s) { showFormatSample(p, s.random); }},
      {"核对检查按钮", [](Platform& p, WindowState&) { showFormatHelp(p); }},
      {"核对答案", [](Platform& p, WindowState& s) { markSheet(p, s.folder); }},
      {"说明", [&](Platform& p, WindowState&) { showAbout(p, about.contact, about.worksUrl); }},
      {"导入名单",
       [](Platform& p, WindowState& s) { importRoster(p, s.folder, s.generation.pupils); }},
      {"打印", [](Platform& p, WindowState& s) { openPrintFile(p, s.generation); }},
  };
  std::set<std::vector<std::string>> transcripts;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Both start in the same folder, so that the transcripts can be compared.
    const FileName start = FileName::fromNative(folder.path().toStdString());
    FakePlatform clicked;
    clicked.messageAnswers = {MessageAnswer::Yes};
    WindowState clickedState(clicked, start);
    clickedState.generation.bank = TextFile::fromText(bank);
    MainWindow window;
    for (ButtonAction& action : buttonActions(clicked, clickedState, about)) {
      window.onClick(action.formName, std::move(action.run));
    }
    auto* button = window.findChild<QPushButton*>(QString::fromUtf8(c.button));
    ASSERT_NE(button, nullptr);
    button->click();
    // Each run writes its print file under a free name; the second must find the same.
    QFile::remove(folder.filePath(QStringLiteral("打乱的习题-打印.html")));

    FakePlatform direct;
    direct.messageAnswers = {MessageAnswer::Yes};
    WindowState directState(direct, start);
    directState.generation.bank = TextFile::fromText(bank);
    c.handler(direct, directState);

    EXPECT_FALSE(transcript(direct).empty());
    EXPECT_EQ(transcript(clicked), transcript(direct));
    transcripts.insert(transcript(direct));
    EXPECT_EQ(clickedState.generation.bank.text(), directState.generation.bank.text());
    EXPECT_EQ(clickedState.folder.folder(), directState.folder.folder());
  }
  // No two handlers leave the same record, so a button wired to another's handler shows.
  EXPECT_EQ(transcripts.size(), std::size(cases));
}

}  // namespace
}  // namespace drill
