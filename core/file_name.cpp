// File names: program texts converted once, dialog names kept as the system gave them.
#include "core/file_name.h"

#include <utility>

#include "core/codepage.h"

namespace drill {
namespace {

// Windows takes both separators; elsewhere a backslash is an ordinary character.
size_t lastSeparator(const std::string& name) {
#ifdef _WIN32
  return name.find_last_of("/\\");
#else
  return name.rfind('/');
#endif
}

}  // namespace

FileName FileName::fromText(std::string_view text) {
  FileName name;
  name.native_ = innerToUtf8(text);
  return name;
}

FileName FileName::fromNative(std::string native) {
  FileName name;
  name.native_ = std::move(native);
  return name;
}

Text FileName::toText() const { return utf8ToInner(native_); }

FileName FileName::child(const FileName& name) const {
  if (native_.empty()) return name;
  const size_t last = lastSeparator(native_);
  if (last == native_.size() - 1) return fromNative(native_ + name.native_);
#ifdef _WIN32
  // The folder's own separator, so that a path the system gave reads as one path.
  const char separator = last == std::string::npos ? '\\' : native_[last];
#else
  const char separator = '/';
#endif
  return fromNative(native_ + separator + name.native_);
}

FileName FileName::folder() const {
  const size_t at = lastSeparator(native_);
  if (at == std::string::npos) return FileName();
  // The root keeps its separator: the folder of "/a" is "/".
  return fromNative(native_.substr(0, at == 0 ? 1 : at));
}

FileName FileName::leaf() const {
  const size_t at = lastSeparator(native_);
  return at == std::string::npos ? *this : fromNative(native_.substr(at + 1));
}

}  // namespace drill
