// The settings value at the window's default texts.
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

}  // namespace drill
