// Integer-only typing for an edit box, as the Qt window's number boxes have it.
#pragma once

#include <windows.h>

namespace drill {

// True for a typed character a number box refuses: every printable character other
// than "0" to "9" and "-". Control characters (Backspace 0x08, Ctrl+V's 0x16, Delete
// 0x7F and the C1 controls) are let through. Example: isRefusedCharacter(L'a') == true.
bool isRefusedCharacter(wchar_t c);

// Makes `edit` (an EDIT control) refuse those characters when typed. With Ctrl or Alt
// held a key is a command, not a character, and passes; pasted text reaches the box
// unfiltered and nothing is checked afterwards.
void makeNumberBox(HWND edit);

}  // namespace drill
