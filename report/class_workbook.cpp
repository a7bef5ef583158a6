// The class workbook; see class_workbook.h.
#include "report/class_workbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "core/codepage.h"
#include "core/csv_records.h"
#include "core/texts.h"

namespace drill {
namespace {

constexpr std::string_view kUtf8Mark = "\xef\xbb\xbf";

// Columns are at least this wide and at most this wide, in the widths of a digit.
constexpr double kNarrowest = 6, kWidest = 60;

// A whole number of at most nine digits without a leading zero (a 学号 "007" stays text).
bool isWholeNumber(std::string_view cell) {
  if (cell.empty() || cell.size() > 9 || (cell.size() > 1 && cell.front() == '0')) return false;
  return std::all_of(cell.begin(), cell.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The cell's width as a spreadsheet shows it: a character of two or more UTF-8 bytes
// (Chinese, full-width forms) counts as two digits.
double displayWidth(std::string_view cell) {
  double width = 0;
  for (const char c : cell) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      width += 1;
    } else if (byte >= 0xC0) {
      width += 2;  // a lead byte; its trail bytes add nothing
    }
  }
  return width;
}

// One sheet from one summary's CSV text.
lxw_error addSheet(lxw_workbook* workbook, std::string_view sheetName, std::string_view csv,
                   lxw_format* header, lxw_format* percent) {
  if (csv.starts_with(kUtf8Mark)) csv.remove_prefix(kUtf8Mark.size());
  const std::string name = innerToUtf8(sheetName);
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, name.c_str());
  if (sheet == nullptr) return LXW_ERROR_MEMORY_MALLOC_FAILED;
  const std::vector<CsvRecord> records = readCsvRecords(csv, ',');
  const std::string percentNames = innerToUtf8(texts::workbookPercentColumns);
  const std::vector<std::string_view> percentColumns = splitTextViews(percentNames, ",");
  std::vector<bool> isPercent;
  std::vector<double> widths;
  for (size_t row = 0; row < records.size(); ++row) {
    const std::vector<Text>& cells = records[row].cells;
    if (widths.size() < cells.size()) {
      widths.resize(cells.size(), kNarrowest);
      isPercent.resize(cells.size(), false);
    }
    for (size_t column = 0; column < cells.size(); ++column) {
      const std::string& cell = cells[column];
      const auto r = static_cast<lxw_row_t>(row);
      const auto c = static_cast<lxw_col_t>(column);
      widths[column] = std::min(kWidest, std::max(widths[column], displayWidth(cell) + 2));
      lxw_error error = LXW_NO_ERROR;
      double value = 0;
      const char* end = cell.data() + cell.size();
      if (row == 0) {
        isPercent[column] =
            std::find(percentColumns.begin(), percentColumns.end(), cell) != percentColumns.end();
        error = worksheet_write_string(sheet, r, c, cell.c_str(), header);
      } else if (cell.empty()) {
        continue;
      } else if (isPercent[column] && std::from_chars(cell.data(), end, value).ptr == end) {
        error = worksheet_write_number(sheet, r, c, value / 100, percent);
      } else if (isWholeNumber(cell)) {
        std::from_chars(cell.data(), end, value);
        error = worksheet_write_number(sheet, r, c, value, nullptr);
      } else {
        error = worksheet_write_string(sheet, r, c, cell.c_str(), nullptr);
      }
      if (error != LXW_NO_ERROR) return error;
    }
  }
  for (size_t column = 0; column < widths.size(); ++column) {
    const auto c = static_cast<lxw_col_t>(column);
    worksheet_set_column(sheet, c, c, widths[column], nullptr);
  }
  worksheet_freeze_panes(sheet, 1, 0);
  return LXW_NO_ERROR;
}

// The library writes only to a named file: a fresh one in the system's temporary folder,
// read back and removed. Empty when there is no temporary folder.
std::filesystem::path scratchPath() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error || folder.empty()) return {};
  std::random_device random;
  return folder /
         ("drillsheets-" + std::to_string(random()) + "-" + std::to_string(random()) + ".xlsx");
}

}  // namespace

FileResult<Bytes> classWorkbook(std::string_view pupilCsv, std::string_view questionCsv) {
  const std::filesystem::path path = scratchPath();
  if (path.empty()) return std::make_error_code(std::errc::no_such_file_or_directory);
  // The library opens its files with fopen, which takes a name in the system's narrow form
  // (on Windows the ANSI code page, whatever the name's bytes are): a temporary folder
  // whose name that form cannot hold is reported, not mistaken for another.
  std::string file, folder;
  try {
    file = path.string();
    folder = path.parent_path().string();
  } catch (const std::system_error&) {
    return std::make_error_code(std::errc::illegal_byte_sequence);
  }
  const std::u8string utf8 = path.u8string();
  lxw_workbook_options options{};
  options.tmpdir = folder.data();
  lxw_workbook* workbook = workbook_new_opt(file.c_str(), &options);
  if (workbook == nullptr) return std::make_error_code(std::errc::not_enough_memory);
  lxw_format* header = workbook_add_format(workbook);
  format_set_bold(header);
  lxw_format* percent = workbook_add_format(workbook);
  format_set_num_format(percent, "0.0%");
  lxw_error error = addSheet(workbook, texts::workbookPupilSheet, pupilCsv, header, percent);
  if (error == LXW_NO_ERROR) {
    error = addSheet(workbook, texts::workbookQuestionSheet, questionCsv, header, percent);
  }
  // Closing writes the file, and frees the workbook whatever happened before.
  const lxw_error closed = workbook_close(workbook);
  FileResult<Bytes> bytes = std::make_error_code(std::errc::io_error);
  if (error == LXW_NO_ERROR && closed == LXW_NO_ERROR) {
    bytes = readFileBytes(FileName::fromNative(std::string(utf8.begin(), utf8.end())));
  }
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  return bytes;
}

}  // namespace drill
