// A text file read whole, its lines as views into one buffer.
#include "core/text_file.h"

namespace drill {
TextFile TextFile::fromBytes(Bytes bytes, LineViews lines) {
  const Encoding encoding = detectEncoding(bytes);
  // Code page 936 is already the inner form: the buffer is kept, not copied.
  TextFile file = encoding == Encoding::Cp936 ? fromText(std::move(bytes), lines)
                                              : fromText(decodeText(bytes, encoding),
                                                         lines);  // decodeText drops the one mark
  file.encoding_ = encoding;
  return file;
}

TextFile TextFile::fromText(Text text, LineViews lines, Encoding encoding) {
  TextFile file;
  file.encoding_ = encoding;
  text.resize(textEnd(text));
  file.text_ = std::make_unique<const Text>(std::move(text));
  if (lines == LineViews::Made) file.lines_ = splitLineViews(*file.text_);
  return file;
}

FileResult<TextFile> readTextFile(const FileName& name, std::optional<FileStamp>* stamp) {
  FileResult<Bytes> bytes = readFileBytes(name, stamp);
  if (!bytes) return bytes.error();
  return TextFile::fromBytes(std::move(bytes.value()));
}

}  // namespace drill
