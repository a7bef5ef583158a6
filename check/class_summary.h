// After a class of sheets is marked: the status, the output box, the summary files.
#pragma once

#include <span>

#include "check/review_file.h"
#include "core/picked_folder.h"
#include "core/platform.h"
#include "core/text_file.h"

namespace drill {

// Shows "已批阅N份" (N sheets marked now) in 提示编辑框 and a short summary in 样本编辑框.
void finishClass(Platform& platform, PickedFolder& folder, const TextFile& key,
                 std::span<const SheetResult> results);

}  // namespace drill
