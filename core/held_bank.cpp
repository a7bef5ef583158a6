// A bank held in memory, taken again for its unchanged file; see held_bank.h.
#include "core/held_bank.h"

namespace drill {

namespace {

// The settings a file is read as a bank under; the counts of a run play no part.
bool readAlike(const Settings& a, const Settings& b) {
  return a.separator == b.separator && a.labels == b.labels && a.leftWrap == b.leftWrap &&
         a.rightWrap == b.rightWrap && a.letters == b.letters;
}

}  // namespace

const TextFile* heldBankFor(const HeldBank* held, const FileName& name, const Settings& settings) {
  if (held == nullptr || !(held->source.file == name) ||
      !readAlike(held->source.settings, settings)) {
    return nullptr;
  }
  const FileResult<FileStamp> now = fileStamp(name);
  return now && now.value() == held->source.stamp ? &held->bank : nullptr;
}

}  // namespace drill
