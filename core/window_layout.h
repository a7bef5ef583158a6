// The main window's control table: every control's kind, form name, place, size, text,
// colours and Tab stop. The Qt window and the Windows window are both laid out from it,
// so the two can never drift apart.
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

// The client area of the fixed-size window.
inline constexpr int kClientWidth = 409;
inline constexpr int kClientHeight = 170;

// Labels: red text on black; edit boxes: yellow on black; the output box: black on white.
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kYellow{255, 255, 0};
inline constexpr Rgb kWhite{255, 255, 255};

// The controls in the order of the form, which is also the Tab order of the tab stops.
std::span<const WindowControl> windowControls();

}  // namespace drill
