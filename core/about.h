// The click of 说明 (about): who wrote the program and where to find their other works.
// Shared by every front end.
#pragma once

#include <string_view>

#include "core/platform.h"

namespace drill {

// Asks in a Yes/No information box, titled "作者QQ" followed by `contact` (decimal
// digits), whether to see the author's other works; Yes opens `worksUrl` in the browser
// (its result is ignored), No does nothing. Nothing else is read or changed.
// Example: showAbout(platform, "10000", "https://example.org/") asks once and, on Yes,
// opens the page once.
void showAbout(Platform& platform, std::string_view contact, std::string_view worksUrl);

}  // namespace drill
