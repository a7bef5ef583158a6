// 样本按钮 and 核对检查按钮: the format sample and the format help in 样本编辑框.
#include "core/list.h"
#include "core/number.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/texts.h"
#include "generate/generation_handlers.h"

namespace drill {

namespace {
constexpr std::string_view kLineBreak = "\r\n";
}  // namespace

void showFormatSample(Platform& platform, RandomSource& random) {
  platform.setControlText(Control::样本编辑框, "");
  const Settings settings = readSettings(platform);
  const int32_t labelCount = listSize(settings.labels);

  Text sample = concatText(texts::wordQuestion, settings.separator);
  for (int32_t i = 1; i <= labelCount; ++i) {
    sample += concatText(i == 1 ? texts::wordCorrect : texts::wordWrong, intToText(i),
                         settings.separator);
  }
  platform.appendToEditBox(Control::样本编辑框, concatText(texts::splittable, sample, kLineBreak));

  // A separator that also occurs in the fixed words gives more pieces; an empty one
  // gives a single piece. A label whose piece is missing is still shown, with nothing
  // after it, so the option line keeps every label the settings name.
  const TextList pieces = splitText(sample, settings.separator);
  IntList answerPieces;
  for (int32_t piece = 2; piece <= labelCount + 1; ++piece) listAppend(answerPieces, piece);
  const IntList order = drawOrder(random, answerPieces, true);

  platform.appendToEditBox(Control::样本编辑框,
                           concatText(texts::splitResult, listItem(pieces, 1), settings.leftWrap,
                                      settings.rightWrap, kLineBreak));
  for (int32_t j = 1; j <= listSize(order); ++j) {
    platform.appendToEditBox(Control::样本编辑框,
                             concatText(listItem(settings.labels, j),
                                        listItem(pieces, listItem(order, j)), blankText(2)));
  }
}

void showFormatHelp(Platform& platform) {
  platform.setControlText(Control::样本编辑框, "");
  const Settings settings = readSettings(platform);

  // The letters are shown as typed in their box, commas and all.
  platform.appendToEditBox(Control::样本编辑框,
                           concatText(texts::recognised, texts::wordQuestion, settings.leftWrap,
                                      platform.getControlText(Control::填写格式编辑框),
                                      settings.rightWrap, kLineBreak, texts::recognised));
  for (int32_t i = 1; i <= listSize(settings.labels); ++i) {
    platform.appendToEditBox(
        Control::样本编辑框,
        concatText(listItem(settings.labels, i), texts::wordAnswer, intToText(i), blankText(2)));
  }
  platform.appendToEditBox(Control::样本编辑框, concatText(kLineBreak, texts::lettersMatchLabels));
}

}  // namespace drill
