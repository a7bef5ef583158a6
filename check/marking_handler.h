// The click handler of answer checking, wired to its button by a front end.
#pragma once

#include "core/picked_folder.h"
#include "core/platform.h"

namespace drill {

// 核对答案: asks for the key, then for one or several answered sheets; marks each and
// writes its review header. One sheet is opened afterwards and its score shown; several
// sheets give the class summary and the retry bank next to them.
void markSheet(Platform& platform, PickedFolder& folder);

}  // namespace drill
