// A text file read whole: its encoding, its text in the inner form, and its lines as
// views into that one buffer (no line is copied).
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/encoding.h"
#include "core/file.h"
#include "core/text.h"

namespace drill {

// Whether a TextFile cuts its text into line views: a reader that walks the text itself
// saves a view per line.
enum class LineViews { Made, Skipped };

class TextFile {
 public:
  TextFile() = default;

  // Decodes `bytes` (any encoding detectEncoding knows), cuts the text at its end
  // (textEnd: a NUL or Ctrl-Z standing alone) and splits it into lines (splitLines'
  // rules: CR LF or LF, no empty last line after a final break).
  static TextFile fromBytes(Bytes bytes, LineViews lines = LineViews::Made);
  // The same for a text that is already in the inner form; `encoding` is the one its
  // file was in (code page 936 for a text that never was a file).
  static TextFile fromText(Text text, LineViews lines = LineViews::Made,
                           Encoding encoding = Encoding::Cp936);

  Encoding encoding() const { return encoding_; }
  std::string_view text() const { return text_ ? std::string_view(*text_) : std::string_view(); }
  // Empty when the lines were skipped.
  std::span<const std::string_view> lines() const { return lines_; }
  // No line at all: an empty text, since any byte makes a line.
  bool empty() const { return text().empty(); }

 private:
  Encoding encoding_ = Encoding::Cp936;
  // On the heap, so that moving a TextFile never moves the bytes the lines point into.
  std::unique_ptr<const Text> text_;
  std::vector<std::string_view> lines_;
};

// Reads and decodes a whole file; fails as readFileBytes does, and gives `stamp` as it
// does.
FileResult<TextFile> readTextFile(const FileName& name, std::optional<FileStamp>* stamp = nullptr);

}  // namespace drill
