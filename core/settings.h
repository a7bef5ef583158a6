// The settings boxes of the window as one plain value, read once per click
// (readSettings in core/platform.h) or built from a command line's options.
#pragma once

#include <cstdint>

#include "core/list.h"
#include "core/text.h"

namespace drill {

// What the settings boxes hold. Labels and letters are already split at ",".
// A default-constructed Settings holds the window's default texts.
struct Settings {
  Text separator;                 // 题库分隔符: splits bank lines
  TextList labels;                // 题标编辑框: the option labels, "A:" ...
  Text leftWrap;                  // 左包裹答案符号
  Text rightWrap;                 // 右包裹答案符号
  int32_t sheetCount = 0;         // 生成数编辑框, as textToInt reads it
  int32_t questionsPerSheet = 0;  // 抽提数编辑框, as textToInt reads it
  TextList letters;               // 填写格式编辑框: letter i answers label i

  Settings();
};

}  // namespace drill
