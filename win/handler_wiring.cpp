/*
 * Binds each button's form name to a lambda that calls one handler with the platform and the parts
 * of WindowState it needs. The lambdas capture references, so platform and state must outlive
 * every click.
 */
#include "win/handler_wiring.h"

#include "check/marking_handler.h"
#include "core/about.h"

namespace drill {

void connectHandlers(MainWindow& window, Platform& platform, WindowState& state,
                     std::string contact, std::string worksUrl) {
  window.onClick("导入题目", [&platform, &state] {
    importQuestionBank(platform, state.folder, state.generation);
  });
  window.onClick("生成习题", [&platform, &state] {
    generateSheets(platform, state.folder, state.generation, state.random);
  });
  window.onClick("样本按钮", [&platform, &state] { showFormatSample(platform, state.random); });
  window.onClick("核对检查按钮", [&platform] { showFormatHelp(platform); });
  window.onClick("核对答案", [&platform, &state] { markSheet(platform, state.folder); });
  // contact and worksUrl are moved into the lambda, so the strings live as long as the action.
  window.onClick("说明", [&platform, contact = std::move(contact), worksUrl = std::move(worksUrl)] {
    showAbout(platform, contact, worksUrl);
  });
}

}  // namespace drill
