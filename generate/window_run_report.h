// How the window tells a generation run (sheet_run.h) to the teacher: the status box,
// the opened sheets, the clipboard and message boxes.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <system_error>

#include "core/file_name.h"
#include "core/platform.h"
#include "generate/sheet_run.h"

namespace drill {

// Sheets that hold a pupil's work are replaced only when the teacher answers 是 in one
// Yes/No box titled "生成习题" that lists them (any other answer keeps them, and
// 提示编辑框 says so). A file that cannot be read where a sheet is to go gets an error
// box that names it and the system's reason. A sheet written shows "生成完毕" + its
// number in 提示编辑框 and is opened. A sheet
// that cannot be written gets an error box that names the file and the system's reason;
// nothing is opened and the status box is left alone. Each line left out for too few
// answers goes to the clipboard and is shown in an error box, one after another.
class WindowRunReport : public SheetRunListener {
 public:
  explicit WindowRunReport(Platform& platform) : platform_(platform) {}

  bool replaceSheetsWithWork(std::span<const FileName> sheets) override;
  void sheetUnreadable(const FileName& path, const std::error_code& error) override;
  void linesLeftOut(int32_t number, std::span<const std::string_view> lines) override;
  void sheetWritten(int32_t number, const FileName& path) override;
  void sheetNotWritten(int32_t number, const FileName& path, const std::error_code& error) override;

 private:
  Platform& platform_;
};

}  // namespace drill
