// Marking sheet files against one key; see review_file.h.
#include "check/review_file.h"

#include <optional>

#include "core/encoding.h"
#include "core/file.h"
#include "core/texts.h"

namespace drill {

Bytes reviewedSheetBytes(std::string_view oldBytes, std::string_view header) {
  const Encoding encoding = detectEncoding(oldBytes);
  const size_t mark = byteOrderMarkLength(encoding);
  Bytes out;
  const Bytes encoded = encodeText(header, encoding);
  out.reserve(oldBytes.size() + encoded.size());
  out.append(oldBytes.substr(0, mark));
  out.append(encoded);
  out.append(oldBytes.substr(mark));
  return out;
}

std::vector<SheetResult> reviewSheetFiles(const TextFile& key, std::span<const FileName> sheets,
                                          const Settings& settings) {
  std::vector<SheetResult> results(sheets.size());
  // Every readable sheet is marked in one pass, so that the key is indexed once.
  std::vector<TextFile> texts;
  std::vector<std::string_view> views;
  std::vector<size_t> marked;  // result index of each view
  for (size_t i = 0; i < sheets.size(); ++i) {
    results[i].path = sheets[i];
    FileResult<TextFile> sheet = readTextFile(sheets[i]);
    if (!sheet) {
      results[i].status = SheetStatus::Unreadable;
      results[i].error = sheet.error();
      continue;
    }
    if (sheet.value().empty()) continue;  // Empty
    texts.push_back(std::move(sheet.value()));
    marked.push_back(i);
  }
  for (const TextFile& text : texts) views.push_back(text.text());
  std::vector<SheetMarks> marks = markClass(key.text(), views, settings);
  texts.clear();

  for (size_t m = 0; m < marked.size(); ++m) {
    SheetResult& result = results[marked[m]];
    result.marks = std::move(marks[m]);
    if (result.marks.alreadyReviewed) {
      result.status = SheetStatus::AlreadyReviewed;
      continue;
    }
    if (result.marks.inKey() == 0) {
      result.status = SheetStatus::NoQuestionInKey;
      continue;
    }
    // The header goes in front of the bytes on disk now, NUL and Ctrl-Z bytes and all
    // that follows them included, so that nothing of the sheet is lost.
    FileResult<Bytes> old = readFileBytes(result.path);
    if (!old) {
      result.status = SheetStatus::Unreadable;
      result.error = old.error();
      continue;
    }
    const Bytes content = reviewedSheetBytes(old.value(), result.marks.header);
    old.value().clear();
    const WriteResult written = writeFileBytes(result.path, content);
    if (!written) {
      result.status = SheetStatus::Unwritable;
      result.error = written.error();
      continue;
    }
    result.status = SheetStatus::Marked;
  }
  return results;
}

Text describeFailure(const SheetResult& result) {
  switch (result.status) {
    case SheetStatus::Marked:
      return Text(texts::statusMarked);
    case SheetStatus::AlreadyReviewed:
      return Text(texts::skippedReviewed);
    case SheetStatus::Empty:
      return Text(texts::emptySheet);
    case SheetStatus::NoQuestionInKey:
      return Text(texts::noQuestionShort);
    case SheetStatus::Unreadable:
      return concatText(texts::cannotReadSheet, errorText(result.error));
    case SheetStatus::Unwritable:
      return concatText(texts::cannotWriteReview, errorText(result.error));
  }
  return Text();
}

}  // namespace drill
