#include "app/handler_wiring.h"

#include <QPushButton>

#include "app/main_window.h"
#include "check/marking_handler.h"
#include "core/about.h"

namespace drill {

void connectHandlers(MainWindow& window, Platform& platform, WindowState& state,
                     AboutSettings about) {
  QObject::connect(window.导入题目, &QPushButton::clicked, &window, [&platform, &state] {
    importQuestionBank(platform, state.folder, state.generation);
  });
  QObject::connect(window.生成习题, &QPushButton::clicked, &window, [&platform, &state] {
    generateSheets(platform, state.folder, state.generation, state.random);
  });
  QObject::connect(window.样本按钮, &QPushButton::clicked, &window,
                   [&platform, &state] { showFormatSample(platform, state.random); });
  QObject::connect(window.核对检查按钮, &QPushButton::clicked, &window,
                   [&platform] { showFormatHelp(platform); });
  QObject::connect(window.核对答案, &QPushButton::clicked, &window,
                   [&platform, &state] { markSheet(platform, state.folder); });
  QObject::connect(window.说明, &QPushButton::clicked, &window,
                   [&platform, about = std::move(about)] {
                     showAbout(platform, about.contact, about.worksUrl);
                   });
}

}  // namespace drill
