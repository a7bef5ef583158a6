// What every implementation of the platform interface shares: the controls' default
// texts, reading the settings boxes, and which web addresses may be opened.
#include "core/platform.h"

#include "core/number.h"
#include "core/window_layout.h"

namespace drill {

std::string_view defaultControlText(Control control) {
  for (const WindowControl& entry : windowControls()) {
    if (entry.control == control) return entry.text;
  }
  return {};
}

Settings readSettings(Platform& platform) {
  Settings settings;
  settings.separator = platform.getControlText(Control::题库分隔符);
  settings.labels = splitText(platform.getControlText(Control::题标编辑框), ",");
  settings.leftWrap = platform.getControlText(Control::左包裹答案符号);
  settings.rightWrap = platform.getControlText(Control::右包裹答案符号);
  settings.sheetCount = textToInt(platform.getControlText(Control::生成数编辑框));
  settings.questionsPerSheet = textToInt(platform.getControlText(Control::抽提数编辑框));
  settings.letters = splitText(platform.getControlText(Control::填写格式编辑框), ",");
  return settings;
}

bool isOpenableWebAddress(std::string_view address) {
  std::string_view rest;
  for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
    if (address.size() < scheme.size()) continue;
    bool same = true;
    for (size_t i = 0; i < scheme.size(); ++i) {
      const char c = address[i];
      const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
      same = same && lower == scheme[i];
    }
    if (same) rest = address.substr(scheme.size());
  }
  if (rest.empty() || rest.front() == '/') return false;
  for (const char c : address) {
    if (c <= ' ' || c > '~') return false;  // controls, the space and every byte >= 0x80
  }
  return true;
}

void Platform::setButtonText(std::string_view, std::string_view) {}

void Platform::runOnWindowThread(std::function<void()> task) { task(); }

}  // namespace drill
