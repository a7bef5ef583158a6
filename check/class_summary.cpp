// After a class of sheets is marked; see class_summary.h.
#include "check/class_summary.h"

#include <algorithm>

#include "core/number.h"
#include "core/texts.h"

namespace drill {

void finishClass(Platform& platform, PickedFolder& /*folder*/, const TextFile& /*key*/,
                 std::span<const SheetResult> results) {
  const auto marked = std::count_if(results.begin(), results.end(), [](const SheetResult& r) {
    return r.status == SheetStatus::Marked;
  });
  platform.setControlText(Control::提示编辑框,
                          concatText(texts::markedCount, intToText(static_cast<int32_t>(marked)),
                                     texts::markedCountEnd));
}

}  // namespace drill
