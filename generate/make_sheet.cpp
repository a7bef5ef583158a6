// One exercise sheet made from a bank; see make_sheet.h.
#include "generate/make_sheet.h"

#include <algorithm>

#include "core/codepage.h"
#include "core/encoding.h"
#include "core/list.h"
#include "generate/sheet_format.h"

namespace drill {

SheetFile makeSheet(const TextFile& bank, const Settings& settings, RandomSource& random) {
  const Encoding encoding = sheetEncodingFor(bank.encoding());
  Settings used = settings;
  if (encoding == Encoding::Cp936) {
    // A code-page-936 sheet cannot hold what the boxes may hold beyond it (an emoji
    // label); such characters become "?", as they always have.
    for (Text& label : used.labels.items()) label = innerToCp936(label);
    used.leftWrap = innerToCp936(used.leftWrap);
    used.rightWrap = innerToCp936(used.rightWrap);
  }

  const std::span<const std::string_view> lines = bank.lines();
  const int32_t bankSize = static_cast<int32_t>(lines.size());
  IntList positions;
  positions.items().reserve(lines.size());
  for (int32_t p = 1; p <= bankSize; ++p) listAppend(positions, p);
  const IntList order = drawOrder(random, positions, false);

  const int32_t drawCount = std::clamp(used.questionsPerSheet, 0, bankSize);
  std::vector<std::string_view> drawn;
  drawn.reserve(static_cast<size_t>(drawCount));
  for (int32_t k = 1; k <= drawCount; ++k) {
    drawn.push_back(lines[static_cast<size_t>(listItem(order, k) - 1)]);
  }

  FormattedSheet formatted = formatSheet(drawn, used, random);
  SheetFile sheet;
  sheet.rejectedLines = std::move(formatted.rejectedLines);
  // A code-page-936 sheet is its inner form already: it is written uncopied.
  sheet.bytes = encoding == Encoding::Cp936
                    ? std::move(formatted.text)
                    : concatText(byteOrderMark(encoding), encodeText(formatted.text, encoding));
  return sheet;
}

}  // namespace drill
