// The main window's control table, its colours and the number boxes' key rule.
#include "core/window_layout.h"

#include "core/texts.h"

namespace drill {

std::span<const WindowControl> windowControls() {
  using K = ControlKind;
  using C = Control;
  static const WindowControl kControls[] = {
      {K::Label, "标签6", 1, 1, 90, 24, texts::statusLabel, false, {}},
      {K::EditBox, "提示编辑框", 94, 1, 82, 24, texts::defaultStatus, true, C::提示编辑框},
      {K::Button, "导入题目", 177, 1, 110, 24, texts::buttonImport, false, {}},
      {K::Label, "标签7", 289, 1, 50, 24, texts::sheetCountLabel, false, {}},
      {K::NumberBox, "生成数编辑框", 341, 1, 30, 24, texts::defaultSheetCount, true,
       C::生成数编辑框},
      {K::Button, "说明", 374, 1, 33, 165, texts::buttonAbout, true, {}},
      {K::Label, "标签1", 1, 30, 90, 24, texts::separatorLabel, false, {}},
      {K::EditBox, "题库分隔符", 93, 30, 40, 24, texts::defaultSeparator, true, C::题库分隔符},
      {K::Label, "标签2", 135, 30, 40, 24, texts::optionLabelsLabel, false, {}},
      {K::EditBox, "题标编辑框", 177, 30, 110, 24, texts::defaultLabels, true, C::题标编辑框},
      {K::Label, "标签5", 289, 30, 50, 24, texts::questionCountLabel, false, {}},
      {K::NumberBox, "抽提数编辑框", 341, 30, 30, 24, texts::defaultQuestionCount, true,
       C::抽提数编辑框},
      {K::Label, "标签9", 1, 59, 90, 24, texts::wrapLabel, false, {}},
      {K::EditBox, "左包裹答案符号", 93, 59, 40, 24, texts::defaultLeftWrap, true,
       C::左包裹答案符号},
      {K::Label, "标签8", 135, 59, 40, 24, texts::answerLabel, false, {}},
      {K::EditBox, "右包裹答案符号", 178, 59, 40, 24, texts::defaultRightWrap, true,
       C::右包裹答案符号},
      {K::Button, "样本按钮", 220, 59, 70, 24, texts::buttonSample, false, {}},
      {K::Button, "生成习题", 292, 59, 80, 24, texts::buttonGenerate, false, {}},
      {K::OutputBox, "样本编辑框", 1, 88, 370, 50, texts::defaultOutput, false, C::样本编辑框},
      {K::Label, "标签4", 1, 142, 70, 24, texts::lettersLabel, false, {}},
      {K::EditBox, "填写格式编辑框", 73, 142, 115, 24, texts::defaultLetters, true,
       C::填写格式编辑框},
      {K::Button, "核对检查按钮", 190, 142, 90, 24, texts::buttonHelp, false, {}},
      {K::Button, "核对答案", 282, 142, 90, 24, texts::buttonMark, false, {}},
      // The row of the paper class, below the original controls; 195 .. 407 is kept
      // for the buttons that join it.
      {K::Button, "导入名单", 1, 171, 110, 24, texts::buttonRoster, false, {}},
      {K::Button, "打印", 113, 171, 80, 24, texts::buttonPrint, false, {}},
      {K::Button, "课堂练习", 195, 171, 90, 24, texts::liveButton, false, {}},
  };
  return kControls;
}

std::optional<ControlColours> controlColours(ControlKind kind) {
  constexpr Rgb kRed{255, 0, 0}, kYellow{255, 255, 0}, kWhite{255, 255, 255};
  switch (kind) {
    case ControlKind::Label:
      return ControlColours{kRed, kBlack};
    case ControlKind::EditBox:
    case ControlKind::NumberBox:
      return ControlColours{kYellow, kBlack};
    case ControlKind::OutputBox:
      return ControlColours{kBlack, kWhite};
    case ControlKind::Button:
      break;
  }
  return std::nullopt;
}

std::optional<Rgb> skinFrameColour(int style) {
  switch (style) {
    case 1:
      return Rgb{123, 158, 189};
    case 2:
      return Rgb{164, 185, 127};
    case 3:
      return Rgb{198, 197, 215};
    default:
      return std::nullopt;
  }
}

bool numberBoxRefuses(char16_t c) {
  const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
  return !control && !(c >= u'0' && c <= u'9') && c != u'-';
}

}  // namespace drill
