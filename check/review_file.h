// Marking sheet files against one key: reading, marking and writing each review, with no
// window. The window and the command line both mark through here.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <vector>

#include "check/mark_answers.h"
#include "convert/bank_convert.h"
#include "core/file.h"
#include "core/file_name.h"
#include "core/settings.h"
#include "core/text_file.h"

namespace drill {

enum class SheetStatus {
  Marked,           // the header was written
  AlreadyReviewed,  // the sheet carries a header already: left alone
  Empty,            // the file holds no line: left alone
  NoQuestionInKey,  // none of its questions is in the key: left alone
  Unreadable,       // `error` says why
  Unwritable,       // `error` says why; the sheet is unchanged
};

struct SheetResult {
  FileName path;
  SheetStatus status = SheetStatus::Empty;
  std::error_code error;
  SheetMarks marks;
};

// The bytes of a marked sheet: the header, in the sheet's own encoding, after the
// sheet's byte-order mark if it has one, then the old bytes exactly as they were.
// Example: for UTF-16 LE bytes "FF FE 61 00" the header goes in as UTF-16 LE after FF FE.
Bytes reviewedSheetBytes(std::string_view oldBytes, std::string_view header);

// Marks every sheet in turn against `key` (read and indexed once). Each header goes in
// front of the sheet's bytes as they are on disk at the moment of writing, and each
// file is replaced atomically; a sheet that fails is reported in its result and the
// rest go on.
// The results' marks point into `key`'s text, which must outlive them.
// `progress`, when given, is told after each sheet is settled how many are.
std::vector<SheetResult> reviewSheetFiles(
    const TextFile& key, std::span<const FileName> sheets, const Settings& settings,
    const std::function<void(size_t settled)>& progress = nullptr);

// The same with the key still to be read (readBankFile: a paper, a spreadsheet or an
// Aiken file is converted): it is read on a second thread while the sheets are read.
// Nothing is marked, and there are no results, when the key cannot be read or holds no
// line.
struct KeyedReview {
  FileResult<TextFile> key;  // the results' marks point into it
  std::vector<SheetResult> results;
  // A Word file or another document given as the key: no sheet is marked against it.
  std::optional<DocumentKind> keyDocument;
};
KeyedReview reviewSheetFiles(const FileName& keyName, std::span<const FileName> sheets,
                             const Settings& settings,
                             const std::function<void(size_t settled)>& progress = nullptr);

// The user's words for a result's status: "已批阅" for a marked sheet, "原已批阅,跳过",
// a failure with the system's reason, ...
Text describeStatus(const SheetResult& result);

// The score of a marked sheet as the window and the command line show it: "得分", the
// questions right, "/", the questions found in the key. Example: "得分1/2".
Text scoreText(const SheetMarks& marks);

}  // namespace drill
