// The buttons of the main window and the handler each one runs, with what the window
// keeps between clicks: one table that the Qt window and the Windows window both wire.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/picked_folder.h"
#include "core/platform.h"
#include "generate/generation_handlers.h"
#include "generate/random_source.h"
#include "live/window_class.h"
#include "report/class_documents.h"

namespace drill {

// The about box's build-time settings: the author's contact number (decimal digits)
// and the address of the page that lists the author's other works.
struct AboutSettings {
  std::string contact;
  std::string worksUrl;
};

// What a window keeps between clicks: the folder sheets go to, the imported bank, the
// random source, whose clock is the platform's tick count, and the live class while one
// runs. A running class ends when the state goes with its window, after the window's
// last event.
struct WindowState {
  WindowState(Platform& platform, FileName startFolder)
      : folder(std::move(startFolder)),
        random([&platform] { return platform.tickCount(); }),
        classroom(platform, classDocuments) {}
  PickedFolder folder;
  GenerationState generation;
  RandomSource random;
  WindowClass classroom;
};

// A button by its form name (UTF-8, as in core/window_layout.h) and what its click runs.
struct ButtonAction {
  std::string_view formName;
  std::function<void()> run;
};

// One action for each button of the control table, in table order: 导入题目
// importQuestionBank, 说明 showAbout, 样本按钮 showFormatSample, 生成习题
// generateSheets, 核对检查按钮 showFormatHelp, 核对答案 markSheet, 导入名单
// importRoster, 打印 openPrintFile, 课堂练习 WindowClass::click. `platform` and
// `state` must outlive the actions; each runs its handler to the end.
std::vector<ButtonAction> buttonActions(Platform& platform, WindowState& state,
                                        AboutSettings about);

}  // namespace drill
