// Text for HTML pages the program writes (the print version, the class report, the live
// class's pages).
#pragma once

#include <string>
#include <string_view>

namespace drill {

// `text` with & < > " ' as character references, safe in an element and in a quoted
// attribute. Walks bytes, which is right for UTF-8 and for the inner form alike: these
// five are never part of another character there. Example: htmlEscape("a<b&") ==
// "a&lt;b&amp;".
std::string htmlEscape(std::string_view text);

}  // namespace drill
