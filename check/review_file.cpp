// Marking sheet files against one key; see review_file.h.
#include "check/review_file.h"

#include <optional>

#include "check/review_header.h"
#include "convert/bank_file.h"
#include "core/encoding.h"
#include "core/file.h"
#include "core/memory_hint.h"
#include "core/number.h"
#include "core/side_by_side.h"
#include "core/texts.h"

namespace drill {
namespace {

// Whether a sheet's bytes carry a review header, by the rule marking uses
// (isReviewedSheet) on the sheet's text.
bool carriesReview(std::string_view bytes, const Settings& settings) {
  const TextFile sheet = TextFile::fromBytes(Bytes(bytes), LineViews::Skipped);
  return isReviewedSheet(sheet.text(), settings);
}

// The three pieces of a marked sheet: the old byte-order mark, the header in the sheet's
// encoding, the old bytes after the mark.
template <typename Sink>
void reviewedSheetPieces(std::string_view oldBytes, std::string_view header, Sink&& sink) {
  const Encoding encoding = detectEncoding(oldBytes);
  const size_t mark = byteOrderMarkLength(encoding);
  // A code-page-936 sheet takes the header's bytes as they are: its entries are the
  // sheet's own bytes, which a conversion would change where a pupil's bytes merely look
  // like a four-byte character of the inner form.
  const Text encoded = encoding == Encoding::Cp936 ? Text() : encodeText(header, encoding);
  if (sink(oldBytes.substr(0, mark)) &&
      sink(encoding == Encoding::Cp936 ? header : std::string_view(encoded))) {
    sink(oldBytes.substr(mark));
  }
}

}  // namespace

Bytes reviewedSheetBytes(std::string_view oldBytes, std::string_view header) {
  Bytes out;
  reviewedSheetPieces(oldBytes, header, [&](std::string_view piece) {
    out += piece;
    return true;
  });
  return out;
}

namespace {

// A sheet as read for marking. A code-page-936 sheet's text is a view into the file's
// bytes, which are kept with the file's stamp: while the file is unchanged its review is
// written from them, without reading it again. A sheet in another encoding keeps its
// decoded text only while it is marked.
struct ReadSheet {
  Bytes bytes;
  std::optional<FileStamp> stamp;  // the stamp of `bytes`; none when they are not kept
  TextFile decoded;
  size_t textEnd = 0;  // where the text ends in `bytes`

  // Made when asked: a view kept from before a move could point into a short text's
  // old place.
  std::string_view text() const {
    return stamp ? std::string_view(bytes).substr(0, textEnd) : decoded.text();
  }
};

FileResult<ReadSheet> readSheet(const FileName& path) {
  ReadSheet sheet;
  FileResult<Bytes> bytes = readFileBytes(path, &sheet.stamp);
  if (!bytes) return bytes.error();
  if (detectEncoding(bytes.value()) == Encoding::Cp936) {
    sheet.bytes = std::move(bytes.value());
    sheet.textEnd = textEnd(sheet.bytes);
    // Without a stamp the bytes are not kept: text() then reads the decoded text.
    if (!sheet.stamp)
      sheet.decoded = TextFile::fromBytes(std::move(sheet.bytes), LineViews::Skipped);
  } else {
    // Marking walks the text itself: no line views.
    sheet.decoded = TextFile::fromBytes(std::move(bytes.value()), LineViews::Skipped);
    sheet.stamp = std::nullopt;
  }
  return sheet;
}

// Writes the review of one marked sheet, unless it needs none or cannot take one.
void settleSheet(SheetResult& result, const ReadSheet& sheet, const Settings& settings) {
  if (result.marks.alreadyReviewed) {
    result.status = SheetStatus::AlreadyReviewed;
    return;
  }
  if (result.marks.inKey() == 0) {
    result.status = SheetStatus::NoQuestionInKey;
    return;
  }
  // The header goes in front of the bytes on disk now, NUL and Ctrl-Z bytes and all
  // that follows them included, so that nothing of the sheet is lost: the bytes in hand
  // when the file is unchanged since they were read, else the file read again.
  const Bytes* old = nullptr;
  if (sheet.stamp) {
    const FileResult<FileStamp> now = fileStamp(result.path);
    if (now && now.value() == *sheet.stamp) old = &sheet.bytes;
  }
  FileResult<Bytes> reread = Bytes();
  if (old == nullptr) {
    reread = readFileBytes(result.path);
    if (!reread) {
      result.status = SheetStatus::Unreadable;
      result.error = reread.error();
      return;
    }
    // Marked since it was read: the same file picked twice in this click, or under a
    // second name through a link. It must not get a second header.
    if (carriesReview(reread.value(), settings)) {
      result.status = SheetStatus::AlreadyReviewed;
      return;
    }
    old = &reread.value();
  }
  // Written in pieces: a large sheet is never held twice.
  const WriteResult written = writeFilePieces(result.path, [&](const PieceSink& sink) {
    reviewedSheetPieces(*old, result.marks.header, sink);
  });
  if (!written) {
    result.status = SheetStatus::Unwritable;
    result.error = written.error();
    return;
  }
  result.status = SheetStatus::Marked;
}

// The sheets of one click as read: those that could be read and hold text, with the
// index of each one's result; the others are settled in `results` already.
struct ReadSheets {
  std::vector<SheetResult> results;
  std::vector<ReadSheet> read;
  std::vector<size_t> marked;
};

ReadSheets readSheets(std::span<const FileName> sheets) {
  ReadSheets sheetsRead;
  sheetsRead.results.resize(sheets.size());
  for (size_t i = 0; i < sheets.size(); ++i) {
    SheetResult& result = sheetsRead.results[i];
    result.path = sheets[i];
    FileResult<ReadSheet> sheet = readSheet(sheets[i]);
    if (!sheet) {
      result.status = SheetStatus::Unreadable;
      result.error = sheet.error();
      continue;
    }
    if (sheet.value().text().empty()) continue;  // Empty
    sheetsRead.read.push_back(std::move(sheet.value()));
    sheetsRead.marked.push_back(i);
  }
  return sheetsRead;
}

std::vector<SheetResult> reviewRead(const TextFile& key, ReadSheets sheets,
                                    const Settings& settings,
                                    const std::function<void(size_t settled)>& progress) {
  // Every readable sheet is marked in one pass, so that the key is indexed once.
  std::vector<std::string_view> views;
  for (const ReadSheet& sheet : sheets.read) views.push_back(sheet.text());
  std::vector<SheetMarks> marks = markClass(key.text(), key.lines(), views, settings);
  for (ReadSheet& sheet : sheets.read) sheet.decoded = TextFile();

  // Sheets that could not be read or were empty are settled already.
  const size_t settledBefore = sheets.results.size() - sheets.marked.size();
  for (size_t m = 0; m < sheets.marked.size(); ++m) {
    SheetResult& result = sheets.results[sheets.marked[m]];
    result.marks = std::move(marks[m]);
    settleSheet(result, sheets.read[m], settings);
    sheets.read[m] = ReadSheet();
    if (progress) progress(settledBefore + m + 1);
  }
  return std::move(sheets.results);
}

}  // namespace

std::vector<SheetResult> reviewSheetFiles(const TextFile& key, std::span<const FileName> sheets,
                                          const Settings& settings,
                                          const std::function<void(size_t settled)>& progress) {
  return reviewRead(key, readSheets(sheets), settings, progress);
}

KeyedReview reviewSheetFiles(const FileName& keyName, std::span<const FileName> sheets,
                             const Settings& settings,
                             const std::function<void(size_t settled)>& progress) {
  // A large key and sheets are read on top of what earlier clicks left free.
  releaseFreedMemory();
  KeyedReview review{TextFile(), {}, {}};
  ReadSheets read;
  // A key given as a paper, a spreadsheet or an Aiken file marks as its bank lines.
  auto readKey = [&] {
    FileResult<BankFile> key = readBankFile(keyName, settings, LetterOptions::Skipped);
    if (key && key.value().conversion.format == BankFormat::Document) {
      review.keyDocument = key.value().conversion.document;
    }
    review.key =
        key ? FileResult<TextFile>(std::move(key.value().bank)) : FileResult<TextFile>(key.error());
  };
  runSideBySide(readKey, [&] { read = readSheets(sheets); });
  if (review.key && !review.key.value().empty()) {
    review.results = reviewRead(review.key.value(), std::move(read), settings, progress);
  }
  return review;
}

Text describeStatus(const SheetResult& result) {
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

Text scoreText(const SheetMarks& marks) {
  return concatText(texts::score, intToText(marks.count(Outcome::Right)), "/",
                    intToText(marks.total()));
}

}  // namespace drill
