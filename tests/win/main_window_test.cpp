// The Windows main window with real controls (under Wine's null display driver in the
// test stage): places from the control table, texts, colours, Tab order, the number
// boxes' key rule and the font choice.
#include "win/main_window.h"

#include <gtest/gtest.h>

#include "core/window_layout.h"
#include "win/number_box.h"
#include "win/wide_text.h"

namespace drill {
namespace {

std::wstring textOf(HWND control) {
  wchar_t buffer[512] = {};
  GetWindowTextW(control, buffer, 512);
  return buffer;
}

// Where a control stands in its parent's client area.
RECT placeOf(HWND control) {
  RECT place{};
  GetWindowRect(control, &place);
  MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
  return place;
}

class MainWindowTest : public ::testing::Test {
 protected:
  MainWindow window_{GetModuleHandleW(nullptr)};
};

TEST_F(MainWindowTest, EveryControlStandsInsideItsPlaceWithItsText) {
  ASSERT_NE(window_.handle(), nullptr);
  RECT client{};
  GetClientRect(window_.handle(), &client);
  EXPECT_EQ(client.right, kClientWidth);
  EXPECT_EQ(client.bottom, kClientHeight);

  for (const WindowControl& entry : windowControls()) {
    SCOPED_TRACE(std::string(entry.formName));
    HWND control = window_.control(entry.formName);
    ASSERT_NE(control, nullptr);
    const RECT place = placeOf(control);
    // Buttons fill their place; framed controls stand within its one-pixel frame.
    const int inset = entry.kind == ControlKind::Button ? 0 : 1;
    EXPECT_EQ(place.left, entry.x + inset);
    EXPECT_EQ(place.right, entry.x + entry.width - inset);
    EXPECT_GE(place.top, entry.y + inset);
    EXPECT_LE(place.bottom, entry.y + entry.height - inset);
    EXPECT_EQ(textOf(control), innerToWide(entry.text));
    if (entry.control) {
      EXPECT_EQ(window_.editBox(*entry.control), control);
    }
  }
  EXPECT_EQ(window_.control("no such control"), nullptr);
}

TEST_F(MainWindowTest, ColoursOfLabelsBoxesAndTheOutputBox) {
  struct Case {
    const char* formName;
    UINT message;
    COLORREF text, background;
  } cases[] = {
      {"标签6", WM_CTLCOLORSTATIC, RGB(255, 0, 0), RGB(0, 0, 0)},
      {"提示编辑框", WM_CTLCOLOREDIT, RGB(255, 255, 0), RGB(0, 0, 0)},
      {"生成数编辑框", WM_CTLCOLOREDIT, RGB(255, 255, 0), RGB(0, 0, 0)},
      // Read-only, so it asks as a label does.
      {"样本编辑框", WM_CTLCOLORSTATIC, RGB(0, 0, 0), RGB(255, 255, 255)},
  };
  HDC dc = CreateCompatibleDC(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formName);
    const auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(window_.handle(), c.message, reinterpret_cast<WPARAM>(dc),
                     reinterpret_cast<LPARAM>(window_.control(c.formName))));
    ASSERT_NE(brush, nullptr);
    LOGBRUSH fill{};
    GetObjectW(brush, sizeof fill, &fill);
    EXPECT_EQ(fill.lbColor, c.background);
    EXPECT_EQ(GetTextColor(dc), c.text);
    EXPECT_EQ(GetBkColor(dc), c.background);
  }
  DeleteDC(dc);
}

TEST_F(MainWindowTest, TabWalksTheTableStopsInOrder) {
  std::vector<HWND> expected;
  for (const WindowControl& entry : windowControls()) {
    if (entry.tabStop) expected.push_back(window_.control(entry.formName));
  }
  ASSERT_GE(expected.size(), 2u);
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    HWND next = GetNextDlgTabItem(window_.handle(), expected[i], FALSE);
    EXPECT_EQ(next, expected[(i + 1) % expected.size()]);
  }
}

TEST_F(MainWindowTest, ClickRunsTheButtonsAction) {
  int imports = 0;
  window_.onClick("导入题目", [&imports] { ++imports; });
  SendMessageW(window_.control("导入题目"), BM_CLICK, 0, 0);
  SendMessageW(window_.control("生成习题"), BM_CLICK, 0, 0);  // no action: nothing happens
  EXPECT_EQ(imports, 1);
}

// Typed characters reach a number box only when they are digits, "-" or control keys;
// every other box takes them all.
TEST_F(MainWindowTest, NumberBoxesTakeDigitsMinusAndControlKeys) {
  struct Case {
    const char* box;
    std::wstring typed, expected;
  } cases[] = {
      {"生成数编辑框", L"12a-3.x中 ", L"12-3"},
      {"抽提数编辑框",
       L"7\x7f"
       L"8",
       L"78"},                            // Delete's character passes
      {"抽提数编辑框", L"45\b6", L"46"},  // Backspace passes and deletes
      {"题库分隔符", L"a1-中", L"a1-中"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    HWND box = window_.control(c.box);
    SetWindowTextW(box, L"");
    for (const wchar_t character : c.typed) SendMessageW(box, WM_CHAR, character, 0);
    EXPECT_EQ(textOf(box), c.expected);
  }
}

TEST(FontChoiceTest, PrefersYaHeiThenSimSunThenAnyGb2312Font) {
  struct Case {
    const char* what;
    std::vector<FontFace> faces;
    std::wstring expected;
  } cases[] = {
      {"YaHei first",
       {{L"SimSun", GB2312_CHARSET}, {L"Microsoft YaHei", GB2312_CHARSET}},
       L"Microsoft YaHei"},
      {"Chinese names", {{L"宋体", GB2312_CHARSET}, {L"微软雅黑", GB2312_CHARSET}}, L"微软雅黑"},
      {"SimSun", {{L"Arial", ANSI_CHARSET}, {L"SimSun", GB2312_CHARSET}}, L"SimSun"},
      {"any GB2312 font",
       {{L"Arial", ANSI_CHARSET}, {L"WenQuanYi Micro Hei", GB2312_CHARSET}},
       L"WenQuanYi Micro Hei"},
      {"none", {{L"Arial", ANSI_CHARSET}, {L"Tahoma", DEFAULT_CHARSET}}, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(pickChineseFont(c.faces), c.expected);
  }
}

}  // namespace
}  // namespace drill
