// A file's text as a bank; see bank_file.h.
#include "convert/bank_file.h"

#include <string>
#include <utility>

#include "core/codepage.h"
#include "core/texts.h"

namespace drill {

BankFile bankFromFile(TextFile decoded, const Settings& settings, LetterOptions letters) {
  BankFile file;
  // convertBank reads the decoded text and lines here, so this must come before decoded is moved
  // below.
  file.conversion = convertBank(decoded.text(), decoded.lines(), settings, letters);
  if (file.conversion.format == BankFormat::Lines) {
    file.bank = std::move(decoded);
  } else {
    // std::exchange hands the converted lines to the new TextFile and leaves conversion.lines an
    // empty Text; the source's encoding carries over.
    file.bank = TextFile::fromText(std::exchange(file.conversion.lines, Text()), LineViews::Made,
                                   decoded.encoding());
  }
  return file;
}

FileResult<BankFile> readBankFile(const FileName& name, const Settings& settings,
                                  LetterOptions letters) {
  FileResult<TextFile> decoded = readTextFile(name);
  // Only the error is passed on, as the failed FileResult<BankFile>.
  if (!decoded) return decoded.error();
  return bankFromFile(std::move(decoded.value()), settings, letters);
}

FileName convertedBankName(const FileName& source, int32_t attempt) {
  std::string leaf = source.leaf().native();
  if (const size_t dot = leaf.rfind('.'); dot != std::string::npos && dot > 0) leaf.resize(dot);
  leaf += innerToUtf8(texts::convertedBankSuffix);
  // An attempt of 1 or less, 0 and negatives included, adds no number; attempt 2 adds "-2".
  if (attempt > 1) leaf += "-" + std::to_string(attempt);
  leaf += ".txt";
  return source.folder().child(FileName::fromNative(std::move(leaf)));
}

}  // namespace drill
