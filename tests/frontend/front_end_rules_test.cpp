// The rules the Qt window, the Windows window and the fakes share, each decided in one
// place: which typed characters a number box refuses, which web addresses may be
// opened, the controls' colours and the skin, and the button table.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/platform.h"
#include "core/window_layout.h"
#include "frontend/window_buttons.h"
#include "support/fake_platform.h"

namespace drill {
namespace {

// Every UTF-16 code unit: digits and "-" are typed, the C0 and C1 controls are editing
// keys; everything else, full-width digits and halves of surrogate pairs included, is
// refused.
TEST(NumberBoxKeys, OnlyDigitsMinusAndControlCharactersPass) {
  for (uint32_t unit = 0; unit <= 0xFFFF; ++unit) {
    const char16_t c = static_cast<char16_t>(unit);
    const bool passes =
        c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= u'0' && c <= u'9') || c == u'-';
    ASSERT_EQ(numberBoxRefuses(c), !passes) << unit;
  }
  struct Case {
    char16_t c;
    bool refused;
  } cases[] = {
      {u'7', false},     {u'-', false},     {0x7F, false}, {u'\b', false}, {0x16, false},
      {u'+', true},      {u' ', true},      {u'a', true},  {u'中', true},  {u'\xff10', true},
      {u'\xd83d', true}, {u'\xfeff', true}, {u'.', true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.c));
    EXPECT_EQ(numberBoxRefuses(c.c), c.refused);
  }
}

// Only a web address reaches the desktop's opener: never a program, a local file,
// another scheme or anything a shell would read further.
TEST(WebAddress, OnlyHttpAndHttpsWithAHostInPrintableAscii) {
  struct Case {
    const char* address;
    bool openable;
  } cases[] = {
      {"https://example.org/drillsheets/", true},
      {"HTTP://example.org/a?b=1#c", true},
      {"hTtPs://example.org", true},
      {"http://x", true},
      {"https://", false},
      {"http://", false},
      {"https:///etc/passwd", false},
      {"https:example.org", false},
      {"https//example.org", false},
      {" https://example.org", false},
      {"calc.exe", false},
      {"file:///C:/Windows/System32/calc.exe", false},
      {"file:///etc/passwd", false},
      {"mailto:a@example.org", false},
      {"javascript:alert(1)", false},
      {"ftp://example.org/", false},
      {"C:\\Windows\\notepad.exe", false},
      {"/usr/bin/xterm", false},
      {"not an address", false},
      {"https://example.org/a b", false},
      {"https://example.org/\xd6\xd0", false},
      {"https://example.org/\tx", false},
      {"https://example.org/\x7f", false},
      {"https://example.org/\nfile:///x", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(isOpenableWebAddress(c.address), c.openable);
  }
}

TEST(ControlLooks, ColoursByKindAndTheSkinsFrames) {
  struct Case {
    ControlKind kind;
    bool coloured;
    Rgb text, background;
  } cases[] = {
      {ControlKind::Label, true, {255, 0, 0}, {0, 0, 0}},
      {ControlKind::EditBox, true, {255, 255, 0}, {0, 0, 0}},
      {ControlKind::NumberBox, true, {255, 255, 0}, {0, 0, 0}},
      {ControlKind::OutputBox, true, {0, 0, 0}, {255, 255, 255}},
      {ControlKind::Button, false, {}, {}},
  };
  auto same = [](Rgb a, Rgb b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    const std::optional<ControlColours> colours = controlColours(c.kind);
    ASSERT_EQ(colours.has_value(), c.coloured);
    if (!colours) continue;
    EXPECT_TRUE(same(colours->text, c.text));
    EXPECT_TRUE(same(colours->background, c.background));
  }

  struct Skin {
    int style;
    std::optional<Rgb> frame;
  } skins[] = {
      {1, Rgb{123, 158, 189}}, {2, Rgb{164, 185, 127}}, {3, Rgb{198, 197, 215}},
      {0, std::nullopt},       {4, std::nullopt},       {-1, std::nullopt},
  };
  for (const Skin& s : skins) {
    SCOPED_TRACE(s.style);
    const std::optional<Rgb> frame = skinFrameColour(s.style);
    ASSERT_EQ(frame.has_value(), s.frame.has_value());
    if (frame) {
      EXPECT_TRUE(same(*frame, *s.frame));
    }
  }
  EXPECT_TRUE(skinFrameColour(kWindowSkin).has_value());
}

// Every button of the control table has exactly one action, in table order; which
// handler each runs is checked through real buttons by the window tests.
TEST(ButtonTable, OneActionForEachButtonOfTheControlTable) {
  testing::FakePlatform platform;
  WindowState state(platform, FileName());
  const std::vector<ButtonAction> actions = buttonActions(platform, state, {"1", "https://x.org/"});
  std::vector<std::string> buttons;
  for (const WindowControl& entry : windowControls()) {
    if (entry.kind == ControlKind::Button) buttons.emplace_back(entry.formName);
  }
  ASSERT_EQ(actions.size(), buttons.size());
  for (size_t i = 0; i < actions.size(); ++i) {
    SCOPED_TRACE(buttons[i]);
    EXPECT_EQ(actions[i].formName, buttons[i]);
    EXPECT_TRUE(static_cast<bool>(actions[i].run));
  }
}

}  // namespace
}  // namespace drill
