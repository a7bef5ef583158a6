// The main window's control table: every control's kind, form name, place, size, text,
// colours and Tab stop, the skin's frame colours and the number boxes' key rule. The Qt
// window and the Windows window are both laid out from it, so the two can never drift
// apart.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "core/platform.h"

namespace drill {

enum class ControlKind { Label, EditBox, NumberBox, Button, OutputBox };

struct Rgb {
  unsigned char red, green, blue;
};

struct WindowControl {
  ControlKind kind;
  std::string_view formName;       // UTF-8, e.g. "提示编辑框"
  int x, y, width, height;         // in the client area
  std::string_view text;           // the text it opens with, inner form
  bool tabStop;                    // reached by Tab (in table order)
  std::optional<Control> control;  // the edit box handlers address, if any
};

// The client area of the fixed-size window: the original controls in 170 pixels, then
// one row of newer buttons.
inline constexpr int kClientWidth = 409;
inline constexpr int kClientHeight = 199;

// The window's background.
inline constexpr Rgb kBlack{0, 0, 0};

struct ControlColours {
  Rgb text, background;
};

// Labels: red text on black; edit and number boxes: yellow on black; the output box:
// black on white; buttons: nullopt, they keep the system's colours.
std::optional<ControlColours> controlColours(ControlKind kind);

// The skin's one-pixel control frames in the colour of a style: 1 blue (123,158,189),
// 2 olive green (164,185,127), 3 silver (198,197,215); nullopt for any other style,
// which switches the skin off. Example: skinFrameColour(3)->red == 198.
std::optional<Rgb> skinFrameColour(int style);

// The style the window switches on as soon as it has been created.
inline constexpr int kWindowSkin = 3;

// True for a typed character (one UTF-16 code unit) that a number box refuses: everything
// but "0" to "9", "-" and the control characters U+0000..U+001F and U+007F..U+009F, which
// are the texts of Backspace, Delete, Ctrl+V and other editing keys, not typed text.
// Halves of characters beyond U+FFFF are refused too. Keys pressed with Ctrl or Alt are
// commands, not typed characters, and pasted text is not filtered: the front ends let
// those through before asking. Example: numberBoxRefuses(u'a') == true.
bool numberBoxRefuses(char16_t c);

// The controls in the order of the form, which is also the Tab order of the tab stops.
std::span<const WindowControl> windowControls();

}  // namespace drill
