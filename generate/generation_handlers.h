// The click handlers of exercise generation, wired to their buttons by a front end.
#pragma once

#include <optional>
#include <vector>

#include "core/held_bank.h"
#include "core/picked_folder.h"
#include "core/platform.h"
#include "core/pupil_file_name.h"
#include "core/text_file.h"
#include "generate/random_source.h"

namespace drill {

// What the window keeps between generation clicks: the imported bank and where it came
// from (none for the built-in bank, or a file that changed while it was read), the class
// list (导入名单; empty when none is loaded) and the print file of the last run.
struct GenerationState {
  TextFile bank;
  std::optional<BankSource> bankSource;
  std::vector<Pupil> pupils;
  FileName printFile;
};

// 导入题目: loads the picked bank file, or the built-in bank when the dialog is cancelled
// (after trying the prompt itself as a file name, which a bank of that name may be).
// A picked file that cannot be read gives an error box naming it and the reason.
// Shows the import report in 样本编辑框.
void importQuestionBank(Platform& platform, PickedFolder& folder, GenerationState& state);

// 生成习题: writes the requested number of sheets into folder.folder(), or with a class
// list one sheet per pupil in list order whatever 生成数 says (writeSheetRun, told in the
// window by WindowRunReport: sheets holding a pupil's work are replaced only after the
// teacher's 是), importing first when the bank is empty. After a run that wrote its
// sheets, their print version goes beside them (writeRunPrint), 样本编辑框 names it and
// it becomes state.printFile; one that cannot be written gets an error box.
void generateSheets(Platform& platform, PickedFolder& folder, GenerationState& state,
                    RandomSource& random);

// 打印: opens state.printFile with the desktop's opener (the browser prints it); before
// any run 提示编辑框 says there is none yet.
void openPrintFile(Platform& platform, const GenerationState& state);

// 样本按钮: shows a bank line the current settings can split and what a sheet makes of it.
void showFormatSample(Platform& platform, RandomSource& random);

// 核对检查按钮: shows the answer formats the marking recognises.
void showFormatHelp(Platform& platform);

}  // namespace drill
