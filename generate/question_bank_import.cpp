// 导入题目: the question bank import.
#include "convert/bank_file.h"
#include "core/file_message.h"
#include "core/number.h"
#include "core/text.h"
#include "core/texts.h"
#include "data/default_bank.h"
#include "generate/generation_handlers.h"
#include "generate/import_report.h"

namespace drill {

void importQuestionBank(Platform& platform, PickedFolder& folder, GenerationState& state) {
  const std::optional<FileName> picked =
      folder.pickFile(platform, texts::bankPrompt, textFileFilters());

  // The old bank goes first, so that a large bank is never held twice.
  state.bank = TextFile();
  state.bankSource.reset();

  // After a cancel the prompt itself is tried as a file name, and a file of that name
  // is a bank like any other; when there is none, the built-in bank is loaded.
  const FileName name = picked ? *picked : folder.resolve(FileName::fromText(texts::bankPrompt));
  std::optional<FileStamp> stamp;
  FileResult<TextFile> file = readTextFile(name, &stamp);
  if (!file && picked) {
    platform.messageBox(fileFailureMessage(texts::cannotReadBank, name, file.error()),
                        texts::importFailedTitle, MessageIcon::Error, MessageButtons::Ok,
                        Modality::System);
    platform.setControlText(Control::提示编辑框, texts::defaultStatus);
    return;
  }
  const bool fromFile = file.ok();
  // A paper, a spreadsheet or an Aiken file becomes bank lines here, once.
  const Settings settings = readSettings(platform);
  BankFile read = bankFromFile(
      fromFile ? std::move(file.value()) : TextFile::fromText(Text(defaultBank())), settings);
  // A Word file or another document picked in place of a text holds no bank.
  if (read.conversion.format == BankFormat::Document) {
    platform.messageBox(
        fileFailureMessage(texts::cannotReadBank, name, documentAdvice(read.conversion.document)),
        texts::importFailedTitle, MessageIcon::Error, MessageButtons::Ok, Modality::System);
    platform.setControlText(Control::提示编辑框, texts::defaultStatus);
    return;
  }
  // What will go wrong with this bank, so that the teacher can mend it first.
  const Text report = importReport(read, settings).text;
  state.bank = std::move(read.bank);
  if (fromFile && stamp) state.bankSource = BankSource{name, *stamp, settings};

  platform.setControlText(Control::提示编辑框, fromFile ? texts::fileRead : texts::defaultRead);
  platform.setControlText(Control::抽提数编辑框,
                          intToText(static_cast<int32_t>(state.bank.lines().size())));
  platform.setControlText(Control::样本编辑框, report);
}

}  // namespace drill
