// The Windows platform: control texts through real edit controls, and the rules of the
// dialog, message box and web-page calls, which are checked without showing anything.
#include "win/win_platform.h"

#include <gtest/gtest.h>

#include "core/codepage.h"
#include "core/text.h"
#include "core/texts.h"
#include "win/wide_text.h"

namespace drill {
namespace {

Text inner(std::string_view utf8) { return utf8ToInner(utf8); }

class WinPlatformTest : public ::testing::Test {
 protected:
  MainWindow window_{GetModuleHandleW(nullptr)};
  WinPlatform platform_{window_};
};

// Texts go in and come back in the inner form, characters beyond code page 936
// included; the output box keeps CR LF line breaks whatever it was given.
TEST_F(WinPlatformTest, ControlTextsRoundTrip) {
  struct Case {
    Control control;
    Text set, got;
  } cases[] = {
      {Control::提示编辑框, inner("得分1/3"), inner("得分1/3")},
      {Control::题标编辑框, inner("甲:,乙:,\xf0\x9f\x98\x80:"), inner("甲:,乙:,\xf0\x9f\x98\x80:")},
      {Control::生成数编辑框, "", ""},
      {Control::样本编辑框, inner("一\r\n二\r\n"), inner("一\r\n二\r\n")},
      {Control::样本编辑框, inner("一\n二\n"), inner("一\r\n二\r\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.got);
    platform_.setControlText(c.control, c.set);
    EXPECT_EQ(platform_.getControlText(c.control), c.got);
  }
  // The window opens with the table's texts.
  EXPECT_EQ(platform_.getControlText(Control::抽提数编辑框), texts::defaultQuestionCount);
}

TEST_F(WinPlatformTest, AppendAddsAtTheEndOnly) {
  platform_.setControlText(Control::样本编辑框, inner("题库共3题\r\n"));
  platform_.appendToEditBox(Control::样本编辑框, inner("第二行\n"));
  platform_.appendToEditBox(Control::样本编辑框, "end");
  EXPECT_EQ(platform_.getControlText(Control::样本编辑框), inner("题库共3题\r\n第二行\r\nend"));

  platform_.setControlText(Control::提示编辑框, inner("已批阅"));
  platform_.appendToEditBox(Control::提示编辑框, "2");
  EXPECT_EQ(platform_.getControlText(Control::提示编辑框), inner("已批阅2"));
}

// A message box reads as the window does: the text in the window's Chinese font (Wine's
// own message font draws Chinese as boxes), with room for all of it, the button below
// it. Checked on a box made here: under the tests' display-less Wine a real message box
// is answered before it can be looked at.
TEST_F(WinPlatformTest, AMessageBoxTakesTheWindowsFontAndRoomForItsText) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  HWND box = CreateWindowExW(0, L"#32770", L"box", WS_POPUP | WS_CAPTION, 0, 0, 160, 90, nullptr,
                             nullptr, instance, nullptr);
  ASSERT_NE(box, nullptr);
  const std::wstring message = innerToWide(concatText(
      texts::cannotReadBank, "\r\nZ:\\work\\paper.docx\r\n", texts::reason, texts::documentOffice));
  HWND text = CreateWindowExW(0, L"Static", message.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT, 10,
                              10, 140, 16, box, reinterpret_cast<HMENU>(0xFFFF), instance, nullptr);
  HWND button = CreateWindowExW(0, L"Button", L"OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 55, 34,
                                50, 20, box, reinterpret_cast<HMENU>(IDOK), instance, nullptr);
  RECT before{};
  GetWindowRect(box, &before);

  fitBoxToFont(box, window_.font());

  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(text, WM_GETFONT, 0, 0)), window_.font());
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)), window_.font());
  RECT room{};
  GetClientRect(text, &room);
  RECT needed{0, 0, room.right, 0};
  HDC dc = GetDC(text);
  HGDIOBJ previous = SelectObject(dc, window_.font());
  DrawTextW(dc, message.c_str(), -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, previous);
  ReleaseDC(text, dc);
  EXPECT_LE(needed.bottom, room.bottom);
  EXPECT_LE(needed.right, room.right);
  RECT textPlace{}, buttonPlace{}, after{};
  GetWindowRect(text, &textPlace);
  GetWindowRect(button, &buttonPlace);
  GetWindowRect(box, &after);
  EXPECT_GE(buttonPlace.top, textPlace.bottom);
  EXPECT_GT(after.bottom - after.top, before.bottom - before.top);
  DestroyWindow(box);
}

TEST(DialogFilterTest, DescriptionsAndPatternsEndedByNul) {
  const FileFilter filters[] = {{Text(texts::textFiles), "*.txt"}, {Text(texts::allFiles), "*.*"}};
  const std::wstring expected = innerToWide(texts::textFiles) + std::wstring(L"\0*.txt\0", 7) +
                                innerToWide(texts::allFiles) + std::wstring(L"\0*.*\0\0", 6);
  EXPECT_EQ(dialogFilter(filters), expected);
  EXPECT_EQ(dialogFilter({}), std::wstring(1, L'\0'));
}

TEST(PickedFilesTest, OnePathOrAFolderWithNames) {
  using namespace std::string_literals;
  struct Case {
    const char* what;
    std::wstring buffer;
    std::vector<std::string> expected;
  } cases[] = {
      {"one file", L"Z:\\tmp\\bank.txt\0\0"s, {"Z:\\tmp\\bank.txt"}},
      {"several", L"Z:\\tmp\0甲.txt\0乙.txt\0\0"s, {"Z:\\tmp\\甲.txt", "Z:\\tmp\\乙.txt"}},
      {"several in a root folder", L"C:\\\0a.txt\0b.txt\0\0"s, {"C:\\a.txt", "C:\\b.txt"}},
      {"beyond code page 936", L"C:\\\U00020BB7\\x.txt\0\0"s, {"C:\\\xf0\xa0\xae\xb7\\x.txt"}},
      {"nothing", L"\0\0"s, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> names;
    for (const FileName& file : pickedFiles(c.buffer)) names.push_back(file.native());
    EXPECT_EQ(names, c.expected);
  }
}

TEST(MessageBoxTest, StylesAndAnswers) {
  struct Case {
    MessageButtons buttons;
    MessageIcon icon;
    Modality modality;
    UINT style;
  } cases[] = {
      {MessageButtons::Ok, MessageIcon::Error, Modality::System,
       MB_OK | MB_ICONERROR | MB_SYSTEMMODAL},
      {MessageButtons::YesNo, MessageIcon::Information, Modality::System,
       MB_YESNO | MB_ICONINFORMATION | MB_SYSTEMMODAL},
      {MessageButtons::YesNo, MessageIcon::Warning, Modality::Application,
       MB_YESNO | MB_ICONWARNING | MB_TASKMODAL},
      {MessageButtons::Ok, MessageIcon::None, Modality::System, MB_OK | MB_SYSTEMMODAL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    EXPECT_EQ(messageBoxStyle(c.buttons, c.icon, c.modality), c.style);
  }

  struct Answer {
    int result;
    MessageAnswer answer;
  } answers[] = {
      {IDOK, MessageAnswer::Ok}, {IDCANCEL, MessageAnswer::Cancel}, {IDYES, MessageAnswer::Yes},
      {IDNO, MessageAnswer::No}, {0, MessageAnswer::NotShown},
  };
  for (const Answer& a : answers) {
    SCOPED_TRACE(a.result);
    EXPECT_EQ(messageAnswer(a.result), a.answer);
  }
}

}  // namespace
}  // namespace drill
