// Comma-separated values for spreadsheets: RFC 4180 quoting, CR LF rows.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace drill {

// One field: as it is, or in double quotes (inner quotes doubled) when it holds a comma,
// a double quote, CR or LF. Example: csvField("a,\"b\"") == "\"a,\"\"b\"\"\"".
std::string csvField(std::string_view field);

// The fields joined by "," and ended by CR LF.
std::string csvRow(std::span<const std::string> fields);

// "12.3": `part` of `whole` in percent, to one decimal, rounded half up; "" when whole
// is 0. Example: percentText(2, 3) == "66.7".
std::string percentText(int part, int whole);

}  // namespace drill
