// The click handler of answer checking, wired to its button by a front end.
#pragma once

#include "check/class_summary.h"
#include "core/held_bank.h"
#include "core/picked_folder.h"
#include "core/platform.h"

namespace drill {

// 核对答案: asks for the key, then for one or several answered sheets; marks each and
// writes its review header. One sheet is opened afterwards and its score shown; several
// sheets give the class summary and the retry bank next to them, with the files
// `makeDocuments` makes (the report page), the first of which is opened.
// The per-pupil summary follows the class list `roster` when one is loaded. A key that
// is the file of the bank `imported` (导入题目's), unchanged, is marked against that bank
// as it is held, without reading the file again.
void markSheet(Platform& platform, PickedFolder& folder,
               const ClassDocumentMaker& makeDocuments = nullptr,
               std::span<const Pupil> roster = {}, const HeldBank* imported = nullptr);

}  // namespace drill
