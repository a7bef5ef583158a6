// 核对答案: pick the key, pick the sheets, mark, write, open.
#include <optional>
#include <vector>

#include "check/class_summary.h"
#include "check/marking_handler.h"
#include "check/review_file.h"
#include "core/file_message.h"
#include "core/held_bank.h"
#include "core/settings.h"
#include "core/text_file.h"
#include "core/texts.h"

namespace drill {
namespace {

void showError(Platform& platform, std::string_view message) {
  platform.messageBox(message, texts::markFailedTitle, MessageIcon::Error, MessageButtons::Ok,
                      Modality::System);
}

// The one failure message for a file: what went wrong, the file, and the system's reason.
void reportFileError(Platform& platform, std::string_view what, const FileName& file,
                     const std::error_code& error) {
  showError(platform, fileFailureMessage(what, file, error));
}

// One sheet: its score in the status box and the sheet opened, or why not.
void finishOneSheet(Platform& platform, const SheetResult& result) {
  const SheetMarks& marks = result.marks;
  switch (result.status) {
    case SheetStatus::Empty:
      return;
    case SheetStatus::AlreadyReviewed:
      platform.setControlText(Control::提示编辑框, texts::alreadyReviewed);
      platform.openDocument(result.path);
      return;
    case SheetStatus::NoQuestionInKey:
      // A sheet marked against the wrong key must not be told it is all right.
      showError(platform, concatText(texts::noQuestionInKey, result.path.toText()));
      return;
    case SheetStatus::Unreadable:
      reportFileError(platform, texts::cannotReadSheet, result.path, result.error);
      return;
    case SheetStatus::Unwritable:
      reportFileError(platform, texts::cannotWriteReview, result.path, result.error);
      return;
    case SheetStatus::Marked:
      break;
  }
  if (marks.count(Outcome::NotInKey) > 0) {
    platform.messageBox(concatText(texts::someNotInKey, marks.notInKeyNumbers()), texts::markTitle,
                        MessageIcon::Information, MessageButtons::Ok, Modality::System);
  }
  platform.setControlText(Control::提示编辑框, scoreText(marks));
  platform.openDocument(result.path);
}

}  // namespace

void markSheet(Platform& platform, PickedFolder& folder, const ClassDocumentMaker& makeDocuments,
               std::span<const Pupil> roster, const HeldBank* imported) {
  const Settings settings = readSettings(platform);

  // Both dialogs are always shown, the key first. A cancelled dialog gives its prompt
  // as a file name in the current folder, which a file may really be called.
  const std::optional<FileName> pickedKey =
      folder.pickFile(platform, texts::keyPrompt, textFileFilters());
  std::vector<FileName> sheets = folder.pickFiles(platform, texts::sheetPrompt, textFileFilters());
  const bool sheetsPicked = !sheets.empty();
  if (!sheetsPicked) sheets.push_back(folder.resolve(FileName::fromText(texts::sheetPrompt)));

  const FileName keyName =
      pickedKey ? *pickedKey : folder.resolve(FileName::fromText(texts::keyPrompt));
  // A key that is the imported bank's unchanged file is marked against the bank in hand;
  // any other is read at once with the sheets.
  const TextFile* held = heldBankFor(imported, keyName, settings);
  std::optional<KeyedReview> review;
  if (held == nullptr) {
    review = reviewSheetFiles(keyName, sheets, settings);
    if (!review->key) {
      if (pickedKey) reportFileError(platform, texts::cannotReadKey, keyName, review->key.error());
      return;
    }
    if (review->keyDocument) {
      if (pickedKey) {
        showError(platform, fileFailureMessage(texts::cannotReadKey, keyName,
                                               documentAdvice(*review->keyDocument)));
      }
      return;
    }
  }
  const TextFile& key = held != nullptr ? *held : review->key.value();
  if (key.empty()) return;

  std::vector<SheetResult> results =
      held != nullptr ? reviewSheetFiles(key, sheets, settings) : std::move(review->results);
  if (results.size() == 1) {
    // A sheet that was never picked and cannot be read is a cancel, not a failure.
    if (!sheetsPicked && results.front().status == SheetStatus::Unreadable) return;
    finishOneSheet(platform, results.front());
    return;
  }
  finishClass(platform, folder, key, keyName, results, makeDocuments, roster);
}

}  // namespace drill
