// The button table of the main window.
#include "frontend/window_buttons.h"

#include "check/marking_handler.h"
#include "core/about.h"
#include "core/memory_hint.h"
#include "core/window_layout.h"
#include "report/class_documents.h"
#include "roster/roster_handler.h"

namespace drill {

std::vector<ButtonAction> buttonActions(Platform& platform, WindowState& state,
                                        AboutSettings about) {
  const auto handlerOf = [&platform, &state,
                          &about](std::string_view button) -> std::function<void()> {
    if (button == "导入题目") {
      return [&platform, &state] { importQuestionBank(platform, state.folder, state.generation); };
    }
    if (button == "生成习题") {
      return [&platform, &state] {
        generateSheets(platform, state.folder, state.generation, state.random);
      };
    }
    if (button == "样本按钮")
      return [&platform, &state] { showFormatSample(platform, state.random); };
    if (button == "核对检查按钮") return [&platform] { showFormatHelp(platform); };
    if (button == "核对答案") {
      return [&platform, &state] {
        const GenerationState& generation = state.generation;
        std::optional<HeldBank> imported;
        if (generation.bankSource)
          imported.emplace(HeldBank{generation.bank, *generation.bankSource});
        markSheet(platform, state.folder, classDocuments, generation.pupils,
                  imported ? &*imported : nullptr);
      };
    }
    if (button == "导入名单") {
      return [&platform, &state] { importRoster(platform, state.folder, state.generation.pupils); };
    }
    if (button == "打印") return [&platform, &state] { openPrintFile(platform, state.generation); };
    if (button == kClassButton) {
      return [&state] {
        state.classroom.click(state.generation.bank, state.folder, state.generation.pupils);
      };
    }
    if (button == "说明") {
      return [&platform, about] { showAbout(platform, about.contact, about.worksUrl); };
    }
    return nullptr;
  };
  std::vector<ButtonAction> actions;
  for (const WindowControl& entry : windowControls()) {
    if (entry.kind != ControlKind::Button) continue;
    std::function<void()> handler = handlerOf(entry.formName);
    if (handler) {
      // What a click freed goes back to the system at once, so that an idle window
      // does not keep the peak of its last large import or marking.
      handler = [inner = std::move(handler)] {
        inner();
        releaseFreedMemory();
      };
    }
    actions.push_back({entry.formName, std::move(handler)});
  }
  return actions;
}

}  // namespace drill
