// 导入名单: the window's click that loads a class list for the session.
#pragma once

#include <vector>

#include "core/picked_folder.h"
#include "core/platform.h"
#include "core/pupil_file_name.h"

namespace drill {

// Asks for a class list file (open-file dialog, list and text files first), reads it
// (readRoster) into `pupils` and shows "名单:N人" and the list's problems in 样本编辑框.
// A cancelled dialog changes nothing; a file that cannot be read gets an error box that
// names it and the reason, and the list loaded before stays.
void importRoster(Platform& platform, PickedFolder& folder, std::vector<Pupil>& pupils);

}  // namespace drill
