// 生成习题: draw, format, write, report, open — once per requested sheet.
#include <algorithm>
#include <string_view>
#include <vector>

#include "core/codepage.h"
#include "core/encoding.h"
#include "core/list.h"
#include "core/settings.h"
#include "generate/handlers.h"
#include "generate/sheet_format.h"
#include "generate/sheet_writer.h"

namespace drill {

void generateSheets(Platform& platform, PickedFolder& folder, GenerationState& state,
                    RandomSource& random) {
  // An empty or "0" count would make no sheet at all; only these two exact texts are
  // taken as "one sheet", before anything else happens.
  const Text requested = platform.getControlText(Control::生成数编辑框);
  if (requested.empty() || requested == "0") platform.setControlText(Control::生成数编辑框, "1");

  if (state.bank.empty()) {
    importQuestionBank(platform, folder, state);
    return;
  }

  Settings settings = readSettings(platform);
  const Encoding encoding = sheetEncodingFor(state.bank.encoding());
  if (encoding == Encoding::Cp936) {
    // A code-page-936 sheet cannot hold what the boxes may hold beyond it (an emoji
    // label); such characters become "?", as they always have.
    for (Text& label : settings.labels.items()) label = innerToCp936(label);
    settings.leftWrap = innerToCp936(settings.leftWrap);
    settings.rightWrap = innerToCp936(settings.rightWrap);
  }
  const std::span<const std::string_view> bank = state.bank.lines();
  const int32_t bankSize = static_cast<int32_t>(bank.size());
  // More lines than the bank holds make a sheet of the whole bank.
  const int32_t drawCount = std::clamp(settings.questionsPerSheet, 0, bankSize);

  IntList positions;
  positions.items().reserve(bank.size());
  for (int32_t p = 1; p <= bankSize; ++p) listAppend(positions, p);

  std::vector<std::string_view> drawn;
  drawn.reserve(static_cast<size_t>(drawCount));
  // 64 bits, so that a count of 2147483647 ends instead of wrapping.
  for (int64_t sheet = 1; sheet <= settings.sheetCount; ++sheet) {
    const IntList order = drawOrder(random, positions, false);
    drawn.clear();
    for (int32_t k = 1; k <= drawCount; ++k) {
      drawn.push_back(bank[static_cast<size_t>(listItem(order, k) - 1)]);
    }
    FormattedSheet formatted = formatSheet(drawn, settings, random);
    reportRejectedLines(platform, formatted.rejectedLines);

    const int32_t number = static_cast<int32_t>(sheet);
    // A code-page-936 sheet is its inner form already: it is written uncopied.
    const Bytes bytes =
        encoding == Encoding::Cp936
            ? std::move(formatted.text)
            : concatText(byteOrderMark(encoding), encodeText(formatted.text, encoding));
    // One failed sheet ends the click: its message has been shown, and the sheets after
    // it would land in the same folder.
    if (!writeSheet(platform, folder.resolve(FileName::fromText(sheetName(number))), bytes,
                    number)) {
      return;
    }
  }
}

}  // namespace drill
