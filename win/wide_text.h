// The Windows window speaks UTF-16; the program's texts are in the inner form and its
// file names in UTF-8. These are the conversions at that edge.
#pragma once

#include <string>
#include <string_view>

#include "core/file_name.h"
#include "core/text.h"

namespace drill {

// UTF-16 of an inner-form text, for a control, a caption or a message box. Every
// character the inner form holds comes through. Example: innerToWide("\xD6\xD0") == L"中".
std::wstring innerToWide(std::string_view text);

// Inner form of UTF-16 from a control; an unpaired surrogate is kept too.
Text wideToInner(std::wstring_view text);

// A file name for the system, and a name the system gave back.
std::wstring nameToWide(const FileName& name);
FileName wideToName(std::wstring_view name);

}  // namespace drill
