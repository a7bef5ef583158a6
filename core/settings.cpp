// The settings value and the window's default texts.
#include "core/settings.h"

#include "core/number.h"
#include "core/texts.h"

namespace drill {

Settings::Settings()
    : separator(texts::defaultSeparator),
      labels(splitText(texts::defaultLabels, ",")),
      leftWrap(texts::defaultLeftWrap),
      rightWrap(texts::defaultRightWrap),
      sheetCount(textToInt(texts::defaultSheetCount)),
      questionsPerSheet(textToInt(texts::defaultQuestionCount)),
      letters(splitText(texts::defaultLetters, ",")) {}

std::string_view defaultControlText(Control control) {
  switch (control) {
    case Control::提示编辑框:
      return texts::defaultStatus;
    case Control::生成数编辑框:
      return texts::defaultSheetCount;
    case Control::题库分隔符:
      return texts::defaultSeparator;
    case Control::题标编辑框:
      return texts::defaultLabels;
    case Control::抽提数编辑框:
      return texts::defaultQuestionCount;
    case Control::左包裹答案符号:
      return texts::defaultLeftWrap;
    case Control::右包裹答案符号:
      return texts::defaultRightWrap;
    case Control::样本编辑框:
      return texts::defaultOutput;
    case Control::填写格式编辑框:
      return texts::defaultLetters;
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

}  // namespace drill
