// Integer-only typing for an edit box, as the Qt window's number boxes have it.
#pragma once

#include <windows.h>

namespace drill {

// Makes `edit` (an EDIT control) refuse the characters numberBoxRefuses names
// (core/window_layout.h) when typed. With Ctrl or Alt
// held a key is a command, not a character, and passes; pasted text reaches the box
// unfiltered and nothing is checked afterwards.
void makeNumberBox(HWND edit);

}  // namespace drill
