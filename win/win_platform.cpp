// Controls, dialogs, message boxes, the clipboard and the desktop through the Windows API.
#include "win/win_platform.h"

#include <commdlg.h>
#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "core/texts.h"
#include "win/wide_text.h"

namespace drill {
namespace {

std::wstring windowText(HWND control) {
  const int length = GetWindowTextLengthW(control);
  if (length <= 0) return std::wstring();
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(control, text.data(), length + 1);
  text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
  return text;
}

// Whether the program runs under Wine, whose dialog and message fonts have no Chinese
// characters and, unlike Windows, link no other font to them: every Chinese text of a
// message box or an open-file dialog shows as boxes there.
bool underWine() {
  static const bool wine = [] {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
  }();
  return wine;
}

// The windows inside `window`, at every depth.
std::vector<HWND> windowsWithin(HWND window) {
  std::vector<HWND> found;
  EnumChildWindows(
      window,
      [](HWND child, LPARAM list) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// Gives `window` and everything in it `font`.
void setFontWithin(HWND window, HFONT font) {
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  for (HWND child : windowsWithin(window)) {
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
}

// Under Wine the open-file dialog takes the window's Chinese font, for the prompt, the
// type list and the files' names. The file list is made anew for each folder, so the
// font is given again each time. The font travels in lCustData.
UINT_PTR CALLBACK fileDialogHook(HWND child, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    const auto* options = reinterpret_cast<const OPENFILENAMEW*>(lParam);
    SetWindowLongPtrW(child, DWLP_USER, options->lCustData);
  } else if (message == WM_NOTIFY) {
    const UINT code = reinterpret_cast<const NMHDR*>(lParam)->code;
    if (code == CDN_INITDONE || code == CDN_FOLDERCHANGE) {
      setFontWithin(GetParent(child), reinterpret_cast<HFONT>(GetWindowLongPtrW(child, DWLP_USER)));
    }
  }
  return 0;
}

// The message box being shown on this thread takes the window's Chinese font under Wine
// (see underWine). messageBox sets the font around MessageBoxW; a hook sees the box
// created and puts boxWithFont in front of its window procedure, which gives the box
// the font once the box has laid itself out (WM_INITDIALOG), and steps aside when the
// box goes.
thread_local HFONT boxFont = nullptr;
thread_local WNDPROC boxProcedure = nullptr;

std::wstring className(HWND window) {
  wchar_t name[32] = {};
  const int length = GetClassNameW(window, name, 32);
  return std::wstring(name, static_cast<size_t>(length > 0 ? length : 0));
}

RECT rectIn(HWND window, HWND parent) {
  RECT rect{};
  GetWindowRect(window, &rect);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

LRESULT CALLBACK boxWithFont(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  const WNDPROC own = boxProcedure;
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
    boxProcedure = nullptr;
  }
  const LRESULT result = CallWindowProcW(own, box, message, wParam, lParam);
  if (message == WM_INITDIALOG && boxFont != nullptr) {
    fitBoxToFont(box, boxFont);
    boxFont = nullptr;
  }
  return result;
}

LRESULT CALLBACK watchForBox(int code, WPARAM wParam, LPARAM lParam) {
  HWND window = reinterpret_cast<HWND>(wParam);
  if (code == HCBT_CREATEWND && boxFont != nullptr && boxProcedure == nullptr &&
      className(window) == L"#32770") {
    boxProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(boxWithFont)));
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Room for many picked names: the dialog fails rather than truncate.
constexpr size_t kSeveralNamesBuffer = 1 << 16;
constexpr size_t kOneNameBuffer = 1 << 15;

}  // namespace

void fitBoxToFont(HWND box, HFONT font) {
  setFontWithin(box, font);
  const std::vector<HWND> controls = windowsWithin(box);
  HWND message = nullptr;
  size_t longest = 0;
  for (HWND control : controls) {
    // The message is the static control with the longest text (the icon's has none).
    const size_t length = static_cast<size_t>(std::max(GetWindowTextLengthW(control), 0));
    if (_wcsicmp(className(control).c_str(), L"Static") == 0 && length > longest) {
      message = control;
      longest = length;
    }
  }
  if (message == nullptr) return;
  const RECT place = rectIn(message, box);
  const std::wstring text = windowText(message);
  RECT needed{0, 0, place.right - place.left, 0};
  HDC dc = GetDC(message);
  HGDIOBJ previous = SelectObject(dc, font);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed,
            DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
  SelectObject(dc, previous);
  ReleaseDC(message, dc);
  const int widen = std::max<int>(0, needed.right - (place.right - place.left));
  const int grow = std::max<int>(0, needed.bottom - (place.bottom - place.top));
  if (widen == 0 && grow == 0) return;
  SetWindowPos(message, nullptr, 0, 0, place.right - place.left + widen,
               place.bottom - place.top + grow, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  for (HWND control : controls) {
    if (_wcsicmp(className(control).c_str(), L"Button") != 0) continue;
    const RECT button = rectIn(control, box);
    SetWindowPos(control, nullptr, button.left + widen / 2, button.top + grow, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  RECT outer{};
  GetWindowRect(box, &outer);
  SetWindowPos(box, nullptr, outer.left - widen / 2, outer.top - grow / 2,
               outer.right - outer.left + widen, outer.bottom - outer.top + grow,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

std::wstring dialogFilter(std::span<const FileFilter> filters) {
  std::wstring list;
  for (const FileFilter& filter : filters) {
    list += innerToWide(filter.description);
    list += L'\0';
    list += innerToWide(filter.patterns);
    list += L'\0';
  }
  list += L'\0';
  return list;
}

std::vector<FileName> pickedFiles(std::wstring_view buffer) {
  std::vector<std::wstring_view> parts;
  while (!buffer.empty() && buffer.front() != L'\0') {
    const size_t end = std::min(buffer.find(L'\0'), buffer.size());
    parts.push_back(buffer.substr(0, end));
    buffer.remove_prefix(std::min(end + 1, buffer.size()));
  }
  std::vector<FileName> files;
  if (parts.size() == 1) {
    files.push_back(wideToName(parts[0]));
    return files;
  }
  for (size_t i = 1; i < parts.size(); ++i) {
    std::wstring path(parts[0]);
    // A root folder ("C:\") already ends in its separator.
    if (!path.empty() && path.back() != L'\\') path += L'\\';
    path += parts[i];
    files.push_back(wideToName(path));
  }
  return files;
}

UINT messageBoxStyle(MessageButtons buttons, MessageIcon icon, Modality modality) {
  UINT style = 0;
  switch (buttons) {
    case MessageButtons::Ok:
      style |= MB_OK;
      break;
    case MessageButtons::YesNo:
      style |= MB_YESNO;
      break;
  }
  switch (icon) {
    case MessageIcon::None:
      break;
    case MessageIcon::Error:
      style |= MB_ICONERROR;
      break;
    case MessageIcon::Warning:
      style |= MB_ICONWARNING;
      break;
    case MessageIcon::Information:
      style |= MB_ICONINFORMATION;
      break;
  }
  style |= modality == Modality::System ? MB_SYSTEMMODAL : MB_TASKMODAL;
  return style;
}

MessageAnswer messageAnswer(int result) {
  switch (result) {
    case IDOK:
      return MessageAnswer::Ok;
    case IDCANCEL:
      return MessageAnswer::Cancel;
    case IDYES:
      return MessageAnswer::Yes;
    case IDNO:
      return MessageAnswer::No;
    default:
      return MessageAnswer::NotShown;
  }
}

std::wstring withCrLf(std::wstring_view text) {
  std::wstring result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r')) result += L'\r';
    result += text[i];
  }
  return result;
}

Text WinPlatform::getControlText(Control control) {
  return wideToInner(windowText(window_.editBox(control)));
}

void WinPlatform::setControlText(Control control, std::string_view text) {
  SetWindowTextW(window_.editBox(control), withCrLf(innerToWide(text)).c_str());
}

void WinPlatform::appendToEditBox(Control control, std::string_view text) {
  HWND box = window_.editBox(control);
  const int end = GetWindowTextLengthW(box);
  // EM_REPLACESEL also writes into a read-only box; the selection is invisible without
  // the focus, and the focus does not move.
  SendMessageW(box, EM_SETSEL, static_cast<WPARAM>(end), static_cast<LPARAM>(end));
  SendMessageW(box, EM_REPLACESEL, FALSE,
               reinterpret_cast<LPARAM>(withCrLf(innerToWide(text)).c_str()));
  SendMessageW(box, EM_SCROLLCARET, 0, 0);
}

std::vector<FileName> WinPlatform::runOpenDialog(std::string_view initialName,
                                                 std::span<const FileFilter> filters,
                                                 const FileName& folder, bool several) {
  const std::wstring filter = dialogFilter(filters);
  const std::wstring initialFolder = nameToWide(folder);
  std::vector<wchar_t> buffer(several ? kSeveralNamesBuffer : kOneNameBuffer, L'\0');
  const std::wstring initial = innerToWide(initialName);
  std::memcpy(buffer.data(), initial.data(),
              std::min(initial.size(), buffer.size() - 2) * sizeof(wchar_t));

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = window_.handle();
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = buffer.data();
  dialog.nMaxFile = static_cast<DWORD>(buffer.size());
  dialog.lpstrInitialDir = initialFolder.empty() ? nullptr : initialFolder.c_str();
  // OFN_NOCHANGEDIR: picking a file never moves the process's current directory.
  dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                 OFN_NOCHANGEDIR | (several ? OFN_ALLOWMULTISELECT : 0);
  // On Windows a hook would bring back the old dialog; only Wine needs one.
  if (underWine()) {
    dialog.Flags |= OFN_ENABLEHOOK | OFN_ENABLESIZING;
    dialog.lpfnHook = fileDialogHook;
    dialog.lCustData = reinterpret_cast<LPARAM>(window_.font());
  }
  if (!GetOpenFileNameW(&dialog)) return {};  // cancelled, or the dialog failed
  return pickedFiles(std::wstring_view(buffer.data(), buffer.size()));
}

std::optional<FileName> WinPlatform::showOpenFileDialog(std::string_view initialName,
                                                        std::span<const FileFilter> filters,
                                                        const FileName& folder) {
  std::vector<FileName> files = runOpenDialog(initialName, filters, folder, false);
  if (files.empty()) return std::nullopt;
  return files.front();
}

std::vector<FileName> WinPlatform::showOpenFilesDialog(std::string_view initialName,
                                                       std::span<const FileFilter> filters,
                                                       const FileName& folder) {
  return runOpenDialog(initialName, filters, folder, true);
}

MessageAnswer WinPlatform::messageBox(std::string_view message, std::string_view title,
                                      MessageIcon icon, MessageButtons buttons, Modality modality) {
  const std::wstring text = innerToWide(message);
  const std::wstring caption = innerToWide(title.empty() ? texts::defaultMessageTitle : title);
  // Task-modal boxes without an owner disable every window of the program; a system-modal
  // box disables its owner and stays above every other window.
  HWND owner = modality == Modality::System ? window_.handle() : nullptr;
  boxFont = underWine() ? window_.font() : nullptr;
  HHOOK hook = boxFont != nullptr
                   ? SetWindowsHookExW(WH_CBT, watchForBox, nullptr, GetCurrentThreadId())
                   : nullptr;
  const int result =
      MessageBoxW(owner, text.c_str(), caption.c_str(), messageBoxStyle(buttons, icon, modality));
  if (hook != nullptr) UnhookWindowsHookEx(hook);
  boxFont = nullptr;
  return messageAnswer(result);
}

bool WinPlatform::setClipboardText(std::string_view text) {
  const std::wstring wide = innerToWide(text);
  const size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (memory == nullptr) return false;
  void* target = GlobalLock(memory);
  if (target == nullptr) {
    GlobalFree(memory);
    return false;
  }
  std::memcpy(target, wide.c_str(), bytes);
  GlobalUnlock(memory);

  // Another program may hold the clipboard for a moment.
  bool opened = false;
  for (int attempt = 0; attempt < 10 && !opened; ++attempt) {
    opened = OpenClipboard(window_.handle()) != 0;
    if (!opened) Sleep(20);
  }
  if (!opened) {
    GlobalFree(memory);
    return false;
  }
  EmptyClipboard();
  const bool placed = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
  CloseClipboard();
  if (!placed) GlobalFree(memory);  // the clipboard owns it only once it is placed
  return placed;
}

bool WinPlatform::openDocument(const FileName& path) {
  // The file is the document of the "open" verb: no command line is ever built from it.
  const HINSTANCE result =
      ShellExecuteW(nullptr, L"open", nameToWide(path).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;
}

bool WinPlatform::openWebPage(std::string_view address) {
  if (!isOpenableWebAddress(address)) return false;
  const HINSTANCE result = ShellExecuteW(nullptr, L"open", innerToWide(address).c_str(), nullptr,
                                         nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;
}

uint32_t WinPlatform::tickCount() { return GetTickCount(); }

void WinPlatform::setButtonText(std::string_view formName, std::string_view text) {
  if (HWND button = window_.control(formName)) SetWindowTextW(button, innerToWide(text).c_str());
}

void WinPlatform::runOnWindowThread(std::function<void()> task) { window_.post(std::move(task)); }

}  // namespace drill
