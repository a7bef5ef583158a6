// The number boxes' key rule, by subclassing the EDIT control's window procedure.
#include "win/number_box.h"

namespace drill {
namespace {

constexpr wchar_t kPreviousProcedure[] = L"drillsheets.numberBox";

bool isHeld(int key) { return GetKeyState(key) < 0; }

LRESULT CALLBACK numberBoxProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto previous = reinterpret_cast<WNDPROC>(GetPropW(edit, kPreviousProcedure));
  if (message == WM_CHAR && isRefusedCharacter(static_cast<wchar_t>(wParam)) &&
      !isHeld(VK_CONTROL) && !isHeld(VK_MENU)) {
    return 0;  // swallowed: the box never sees it
  }
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    RemovePropW(edit, kPreviousProcedure);
  }
  return CallWindowProcW(previous, edit, message, wParam, lParam);
}

}  // namespace

bool isRefusedCharacter(wchar_t c) {
  const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
  return !control && !(c >= L'0' && c <= L'9') && c != L'-';
}

void makeNumberBox(HWND edit) {
  const LONG_PTR previous =
      SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(numberBoxProcedure));
  SetPropW(edit, kPreviousProcedure, reinterpret_cast<HANDLE>(previous));
}

}  // namespace drill
