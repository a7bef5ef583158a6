// The platform interface with the Windows API (W functions only).
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/platform.h"
#include "win/main_window.h"

namespace drill {

// The parts of the Windows dialogs and boxes that have rules of their own, as plain
// functions, so that tests can check them without showing anything.

// The filter list of GetOpenFileNameW: description NUL patterns NUL ... NUL.
// Example: {{"文本文件(*.txt)", "*.txt"}} gives L"文本文件(*.txt)\0*.txt\0\0".
std::wstring dialogFilter(std::span<const FileFilter> filters);

// The picked files from the buffer GetOpenFileNameW fills: either one full path, or
// (several files picked) the folder, then each name, each ended by NUL, then NUL.
std::vector<FileName> pickedFiles(std::wstring_view buffer);

// MessageBoxW's style bits for the domain's buttons, icon and modality.
UINT messageBoxStyle(MessageButtons buttons, MessageIcon icon, Modality modality);
// The answer for MessageBoxW's result; NotShown for 0 (the box could not be shown).
MessageAnswer messageAnswer(int result);

// Gives every control of a message box `font`, then grows the message's text control
// (the static control with the longest text) to what its text needs in that font, the
// box with it, and moves the buttons down and along by as much.
void fitBoxToFont(HWND box, HFONT font);

// The output box keeps line breaks as CR LF; a lone LF would show as a box.
std::wstring withCrLf(std::wstring_view text);

class WinPlatform : public Platform {
 public:
  explicit WinPlatform(MainWindow& window) : window_(window) {}

  Text getControlText(Control control) override;
  void setControlText(Control control, std::string_view text) override;
  void appendToEditBox(Control control, std::string_view text) override;
  std::optional<FileName> showOpenFileDialog(std::string_view initialName,
                                             std::span<const FileFilter> filters,
                                             const FileName& folder) override;
  std::vector<FileName> showOpenFilesDialog(std::string_view initialName,
                                            std::span<const FileFilter> filters,
                                            const FileName& folder) override;
  MessageAnswer messageBox(std::string_view message, std::string_view title, MessageIcon icon,
                           MessageButtons buttons, Modality modality) override;
  bool setClipboardText(std::string_view text) override;
  bool openDocument(const FileName& path) override;
  bool openWebPage(std::string_view address) override;
  uint32_t tickCount() override;
  void setButtonText(std::string_view formName, std::string_view text) override;
  // A message posted to the window (MainWindow::post).
  void runOnWindowThread(std::function<void()> task) override;

 private:
  std::vector<FileName> runOpenDialog(std::string_view initialName,
                                      std::span<const FileFilter> filters, const FileName& folder,
                                      bool several);

  MainWindow& window_;
};

}  // namespace drill
