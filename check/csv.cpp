// CSV fields and rows; see csv.h.
#include "check/csv.h"

#include <cstdint>

namespace drill {

std::string csvField(std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(field);
  std::string quoted = "\"";
  for (const char c : field) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string csvRow(std::span<const std::string> fields) {
  std::string row;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) row += ',';
    row += csvField(fields[i]);
  }
  row += "\r\n";
  return row;
}

std::string percentText(int part, int whole) {
  if (whole <= 0) return std::string();
  // Integer arithmetic: no locale can turn the point into a comma.
  const int64_t tenths = (int64_t{part} * 1000 + whole / 2) / whole;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

}  // namespace drill
