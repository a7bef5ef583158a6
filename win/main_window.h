// The one window of the Windows program, laid out from the control table
// (core/window_layout.h) so that it matches the Qt window control for control.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/platform.h"
#include "core/window_layout.h"

namespace drill {

// An installed font family as the system lists it.
struct FontFace {
  std::wstring name;
  BYTE charset;
};

// The font for the window's Chinese texts: Microsoft YaHei, else SimSun (under their
// English or Chinese names), else the first family with a GB2312 character set; empty
// when there is none (the system's own font is used then).
// Example: pickChineseFont({{L"Arial", ANSI_CHARSET}, {L"宋体", GB2312_CHARSET}}) == L"宋体".
std::wstring pickChineseFont(std::span<const FontFace> faces);

// Every font family installed, from EnumFontFamiliesExW.
std::vector<FontFace> installedFonts();

// A fixed-size window with the caption, icon and controls of the table, centred in the
// work area, not shown until show(). Buttons do nothing until onClick gives them an
// action. Labels are red on black, edit boxes yellow on black, the output box black on
// white, each inside a one-pixel frame; Tab walks the table's tab stops in order.
class MainWindow {
 public:
  explicit MainWindow(HINSTANCE instance);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  HWND handle() const { return window_; }
  // The Chinese font of the controls, for boxes that should read as the window does.
  HFONT font() const { return font_; }
  // The control with this form name (UTF-8, e.g. "生成数编辑框"); nullptr when none.
  HWND control(std::string_view formName) const;
  // The edit box the handlers address by `control`.
  HWND editBox(Control control) const;

  // `action` runs, to its end, each time the button with this form name is clicked.
  void onClick(std::string_view formName, std::function<void()> action);
  // `action` runs when the window is asked to close, before anything of it is destroyed.
  void onClose(std::function<void()> action);
  // Runs `task` on the window's thread through a posted message, after the messages
  // already waiting; callable from any thread. A task that cannot be posted (the window
  // is gone) is dropped.
  void post(std::function<void()> task);
  // Shows the window and gives the first tab stop the focus.
  void show(int showCommand);

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  void createControls(HINSTANCE instance);
  void paintFrames(HDC dc) const;
  std::optional<size_t> indexOf(HWND control) const;

  HWND window_ = nullptr;
  std::vector<HWND> controls_;  // one per row of windowControls(), in its order
  std::vector<std::function<void()>> actions_;
  std::function<void()> closeAction_;
  HFONT font_ = nullptr;
  // The brush of a control's background colour, made on first use and kept.
  HBRUSH backgroundBrush(Rgb colour);

  HBRUSH blackBrush_ = nullptr;
  std::vector<std::pair<COLORREF, HBRUSH>> backgroundBrushes_;
  HBRUSH frameBrush_ = nullptr;
};

// Runs the window's messages until it is closed; Tab and Shift+Tab move between its tab
// stops. Returns the exit code.
int runMessageLoop(HWND window);

}  // namespace drill
