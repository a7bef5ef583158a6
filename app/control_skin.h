// The flat control skin: one-pixel control frames in one of three colours.
#pragma once

namespace drill {

// Styles 1 to 3 (frames in skinFrameColour(style), core/window_layout.h) switch the
// flat skin on for the whole application: every widget that
// exists now and every one created later (file dialogs and message boxes included).
// Any other number switches it off and restores the application's own style. Calling it
// again with another style replaces the skin. Needs a QApplication; without one it does
// nothing. Colours the controls set themselves (palettes) are kept.
// Example: applyControlSkin(kWindowSkin) once the main window exists.
void applyControlSkin(int style);

}  // namespace drill
