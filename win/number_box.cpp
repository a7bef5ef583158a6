// The number boxes' key rule, by subclassing the EDIT control's window procedure.
#include "win/number_box.h"

#include "core/window_layout.h"

namespace drill {
namespace {

constexpr wchar_t kPreviousProcedure[] = L"drillsheets.numberBox";

bool isHeld(int key) { return GetKeyState(key) < 0; }

LRESULT CALLBACK numberBoxProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto previous = reinterpret_cast<WNDPROC>(GetPropW(edit, kPreviousProcedure));
  if (message == WM_CHAR && numberBoxRefuses(static_cast<char16_t>(wParam)) &&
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

void makeNumberBox(HWND edit) {
  const LONG_PTR previous =
      SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(numberBoxProcedure));
  SetPropW(edit, kPreviousProcedure, reinterpret_cast<HANDLE>(previous));
}

}  // namespace drill
