// Writing one exercise sheet file and telling the user.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/file_name.h"
#include "core/platform.h"
#include "generate/make_sheet.h"

namespace drill {

// Writes the planned sheet to `path` (writeSheetFile), replacing any file of that name
// atomically. On success 提示编辑框 shows "生成完毕" + sheetNumber and the
// sheet is opened. On failure a message box names the file and the system's reason,
// nothing is opened and the status box is left alone. Gives whether it was written.
bool writeSheet(Platform& platform, const SheetPlan& plan, RandomSource& random,
                const FileName& path, int32_t sheetNumber);

// The bank lines a sheet left out for too few answers: each goes to the clipboard and
// is shown in an error box, one after another.
void reportRejectedLines(Platform& platform, std::span<const std::string_view> lines);

}  // namespace drill
