// A bank held in memory together with where it came from, so that a later reader of the
// same unchanged file (the key of 核对答案 after 导入题目, say) takes it instead of
// reading, decoding and holding the file a second time.
#pragma once

#include "core/file.h"
#include "core/file_name.h"
#include "core/settings.h"
#include "core/text_file.h"

namespace drill {

// Where a held bank was read from: the file, its stamp as it was read, and the settings
// it was read (and converted) under.
struct BankSource {
  FileName file;
  FileStamp stamp;
  Settings settings;
};

struct HeldBank {
  const TextFile& bank;
  const BankSource& source;
};

// The held bank when reading `name` as a bank under `settings` now would give it: the
// same file name, the file unchanged since it was read, and the same settings of those
// that decide how a file reads as a bank. Null otherwise, also when `held` is null or
// the file cannot be looked at.
const TextFile* heldBankFor(const HeldBank* held, const FileName& name, const Settings& settings);

}  // namespace drill
