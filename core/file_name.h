// File names in one form on every system: UTF-8.
//
// A name the program makes from its own texts is converted once, here. A name that came
// from a dialog is carried exactly as the system gave it (on Linux its bytes, on Windows
// its UTF-16 converted to UTF-8), so folders whose names hold characters outside code
// page 936 still work. The Windows file functions widen it at the system call.
#pragma once

#include <string>
#include <string_view>

#include "core/text.h"

namespace drill {

class FileName {
 public:
  FileName() = default;

  // A name built from program texts, e.g. the sheet name "打乱的习题[1].txt".
  static FileName fromText(std::string_view text);
  // A name exactly as the system spells it, in UTF-8 (bytes of a path on Linux).
  static FileName fromNative(std::string native);

  const std::string& native() const { return native_; }
  bool empty() const { return native_.empty(); }

  // For messages and comparisons with program texts, in the inner form.
  Text toText() const;

  // `name` inside this folder; `name` alone when this is empty.
  // Example: FileName::fromNative("/a").child("b") == "/a/b".
  FileName child(const FileName& name) const;
  // The folder that holds this file: everything before the last separator ("/", and
  // "\\" on Windows); empty when there is none. Example: "/a/b.txt" gives "/a".
  FileName folder() const;
  // The last component. Example: "/a/b.txt" gives "b.txt".
  FileName leaf() const;

#ifdef _WIN32
  // The name in UTF-16, as the Windows API takes it (empty for a name that is no valid
  // UTF-8), and a name the Windows API gave. Implemented with the file functions.
  std::wstring wide() const;
  static FileName fromWide(std::wstring_view wide);
#endif

  bool operator==(const FileName&) const = default;

 private:
  std::string native_;
};

}  // namespace drill
