// The click handlers of exercise generation, wired to their buttons by a front end.
#pragma once

#include "core/picked_folder.h"
#include "core/platform.h"
#include "core/text_file.h"
#include "generate/random_source.h"

namespace drill {

// What the window keeps between generation clicks: the imported bank.
struct GenerationState {
  TextFile bank;
};

// 导入题目: loads the picked bank file, or the built-in bank when the dialog is cancelled
// (after trying the prompt itself as a file name, which a bank of that name may be).
// A picked file that cannot be read gives an error box naming it and the reason.
// Shows the import report in 样本编辑框.
void importQuestionBank(Platform& platform, PickedFolder& folder, GenerationState& state);

// 生成习题: writes the requested number of sheets into folder.folder() (writeSheetRun,
// told in the window by WindowRunReport: sheets holding a pupil's work are replaced only
// after the teacher's 是), importing first when the bank is empty.
void generateSheets(Platform& platform, PickedFolder& folder, GenerationState& state,
                    RandomSource& random);

// 样本按钮: shows a bank line the current settings can split and what a sheet makes of it.
void showFormatSample(Platform& platform, RandomSource& random);

// 核对检查按钮: shows the answer formats the marking recognises.
void showFormatHelp(Platform& platform);

}  // namespace drill
