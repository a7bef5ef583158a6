// The main window with the Windows API: one window class, child controls from the table.
#include "win/main_window.h"

#include <algorithm>
#include <memory>

#include "core/texts.h"
#include "core/window_layout.h"
#include "win/number_box.h"
#include "win/resources.h"
#include "win/wide_text.h"

namespace drill {
namespace {

// Registered by the constructor and named again in its CreateWindowExW, so both uses must match.
constexpr wchar_t kWindowClass[] = L"drillsheets.MainWindow";
// Control identifiers start above IDOK and IDCANCEL, which the dialog keys (Return,
// Escape) send on their own.
constexpr int kFirstControlId = 100;
// Text height in pixels; the table's places are pixels at 96 dots per inch.
constexpr int kFontHeight = 12;

// Example: Rgb{255, 0, 0} gives RGB(255, 0, 0).
COLORREF colourRef(Rgb rgb) { return RGB(rgb.red, rgb.green, rgb.blue); }

// A framed kind is inset one pixel in createControls, and paintFrames draws its outline on the
// parent.
bool isFramed(ControlKind kind) { return kind != ControlKind::Button; }

// `list` carries the address of installedFonts' vector. Returning 1 keeps the enumeration going
// through every family.
int CALLBACK collectFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM list) {
  // "@" names are the same faces turned for vertical writing.
  if (font->lfFaceName[0] != L'@') {
    reinterpret_cast<std::vector<FontFace>*>(list)->push_back({font->lfFaceName, font->lfCharSet});
  }
  return 1;
}

}  // namespace

// Preferences are tried in order across the whole list, so YaHei anywhere beats an earlier SimSun.
// The GB2312 fallback takes the first such face in list order.
std::wstring pickChineseFont(std::span<const FontFace> faces) {
  // On a Chinese Windows the families are listed under their Chinese names.
  const std::wstring_view preferred[][2] = {{L"Microsoft YaHei", L"微软雅黑"},
                                            {L"SimSun", L"宋体"}};
  for (const auto& names : preferred) {
    for (const FontFace& face : faces) {
      if (face.name == names[0] || face.name == names[1]) return face.name;
    }
  }
  for (const FontFace& face : faces) {
    if (face.charset == GB2312_CHARSET) return face.name;
  }
  // An empty name makes createControls ask CreateFontW for DEFAULT_CHARSET instead of GB2312.
  return std::wstring();
}

std::vector<FontFace> installedFonts() {
  std::vector<FontFace> faces;
  HDC screen = GetDC(nullptr);
  LOGFONTW query{};
  query.lfCharSet = DEFAULT_CHARSET;  // every family in every character set
  EnumFontFamiliesExW(screen, &query, collectFace, reinterpret_cast<LPARAM>(&faces), 0);
  ReleaseDC(nullptr, screen);
  return faces;
}

// The brushes are made before the class uses blackBrush_. `this` goes to CreateWindowExW so that
// procedure attaches it at WM_NCCREATE and sets window_, which createControls then uses as the
// parent of every control.
MainWindow::MainWindow(HINSTANCE instance) {
  blackBrush_ = CreateSolidBrush(colourRef(kBlack));
  // The one-pixel frame the Qt window's flat skin draws around labels and boxes.
  frameBrush_ = CreateSolidBrush(colourRef(skinFrameColour(kWindowSkin).value_or(kBlack)));

  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_DRILLSHEETS));
  windowClass.hIconSm = static_cast<HICON>(
      LoadImageW(instance, MAKEINTRESOURCEW(IDI_DRILLSHEETS), IMAGE_ICON,
                 GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = blackBrush_;
  windowClass.lpszClassName = kWindowClass;
  RegisterClassExW(&windowClass);  // fails harmlessly when a second window registers again

  // Caption, system menu, minimise and close; no maximise, no resizing.
  constexpr DWORD kStyle =
      WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  // The client area takes the table's size; AdjustWindowRectEx adds the caption and borders,
  // giving the outer size.
  RECT outer{0, 0, kClientWidth, kClientHeight};
  AdjustWindowRectEx(&outer, kStyle, FALSE, 0);
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // Example: a work area 1920 wide and a width of 800 give x = (1920 - 800) / 2 = 560. A window
  // wider than the work area gets a negative offset.
  const int x = work.left + (work.right - work.left - width) / 2;
  const int y = work.top + (work.bottom - work.top - height) / 2;

  window_ = CreateWindowExW(0, kWindowClass, innerToWide(texts::caption).c_str(), kStyle, x, y,
                            width, height, nullptr, nullptr, instance, this);
  createControls(instance);
}

// The window goes first, so no control still uses the font or brushes when they are deleted.
// WM_NCDESTROY clears window_, and IsWindow skips a handle already gone.
MainWindow::~MainWindow() {
  if (window_ != nullptr && IsWindow(window_)) DestroyWindow(window_);
  DeleteObject(font_);
  DeleteObject(blackBrush_);
  for (const auto& [colour, brush] : backgroundBrushes_) DeleteObject(brush);
  DeleteObject(frameBrush_);
}

void MainWindow::createControls(HINSTANCE instance) {
  // One font serves every control. The negative height asks for a character height of 12 pixels
  // rather than a cell height.
  const std::wstring fontName = pickChineseFont(installedFonts());
  font_ = CreateFontW(-kFontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                      fontName.empty() ? DEFAULT_CHARSET : GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                      fontName.c_str());

  // Used when no screen DC is had. Otherwise the line is tmHeight plus 2: tmHeight 16 gives 18.
  int lineHeight = kFontHeight + 4;
  if (HDC screen = GetDC(nullptr)) {
    HGDIOBJ previous = SelectObject(screen, font_);
    TEXTMETRICW metrics{};
    if (GetTextMetricsW(screen, &metrics)) lineHeight = metrics.tmHeight + 2;
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
  }

  // actions_ is sized to the table so that onClick can index it by row. controls_ grows in the
  // same order, so index i is row i in both.
  const std::span<const WindowControl> entries = windowControls();
  actions_.resize(entries.size());
  // Each row takes the next id from 100 up; handle turns a WM_COMMAND id back into the row id -
  // 100.
  int id = kFirstControlId;
  for (const WindowControl& entry : entries) {
    // EDIT stays for EditBox, NumberBox and OutputBox; only Label and Button change the class.
    const wchar_t* windowClass = L"EDIT";
    DWORD style = WS_CHILD | WS_VISIBLE | (entry.tabStop ? WS_TABSTOP : 0);
    switch (entry.kind) {
      case ControlKind::Label:
        windowClass = L"STATIC";
        style |= SS_CENTER | SS_CENTERIMAGE | SS_NOPREFIX;
        break;
      case ControlKind::EditBox:
      case ControlKind::NumberBox:
        style |= ES_CENTER | ES_AUTOHSCROLL;
        break;
      case ControlKind::Button:
        windowClass = L"BUTTON";
        style |= BS_PUSHBUTTON | BS_MULTILINE;
        break;
      case ControlKind::OutputBox:
        // Read-only, yet its text can still be selected and copied.
        style |= ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL;
        break;
    }
    // Framed controls stand one pixel inside their place; the window draws the frame.
    const int inset = isFramed(entry.kind) ? 1 : 0;
    RECT place{entry.x + inset, entry.y + inset, entry.x + entry.width - inset,
               entry.y + entry.height - inset};
    // A one-line edit box draws its text at its top: it gets one line's height, centred,
    // and the window's black shows above and below it as the box's own would.
    if (entry.kind == ControlKind::EditBox || entry.kind == ControlKind::NumberBox) {
      // Example: height 30, inset 1 and lineHeight 18 give (30 - 2 - 18) / 2 = 5, so the box is 18
      // tall with 5 pixels of black above and below. A row shorter than a line gets margin 0.
      const int margin = std::max(0, (entry.height - 2 * inset - lineHeight) / 2);
      place.top += margin;
      place.bottom -= margin;
    }
    HWND control =
        CreateWindowExW(0, windowClass, innerToWide(entry.text).c_str(), style, place.left,
                        place.top, place.right - place.left, place.bottom - place.top, window_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)), instance, nullptr);
    // FALSE: no redraw, since nothing is shown yet.
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    // Compares the class text, not the pointer, so only the rows made as EDIT get these messages.
    if (windowClass == std::wstring_view(L"EDIT")) {
      SendMessageW(control, EM_SETLIMITTEXT, 0, 0);  // the largest the control takes
      SendMessageW(control, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(2, 2));
    }
    // The number box procedure is put in front of the edit's own, to drop refused characters.
    if (entry.kind == ControlKind::NumberBox) makeNumberBox(control);
    controls_.push_back(control);
  }
}

// Searches in table order, and the first row with the name wins. The bound on controls_.size()
// keeps the index inside what createControls made.
HWND MainWindow::control(std::string_view formName) const {
  const std::span<const WindowControl> entries = windowControls();
  for (size_t i = 0; i < entries.size() && i < controls_.size(); ++i) {
    if (entries[i].formName == formName) return controls_[i];
  }
  return nullptr;
}

// The same search as control, keyed by the row's Control value.
HWND MainWindow::editBox(Control which) const {
  const std::span<const WindowControl> entries = windowControls();
  for (size_t i = 0; i < entries.size() && i < controls_.size(); ++i) {
    if (entries[i].control == which) return controls_[i];
  }
  return nullptr;
}

// Stores the action at the row's index, so WM_COMMAND id 100 + i finds it, replacing any earlier
// one. A name with no row stores nothing.
void MainWindow::onClick(std::string_view formName, std::function<void()> action) {
  const std::span<const WindowControl> entries = windowControls();
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].formName == formName) actions_[i] = std::move(action);
  }
}

// Only one close action is kept; a later call replaces it.
void MainWindow::onClose(std::function<void()> action) { closeAction_ = std::move(action); }

// The message that carries a posted task; its LPARAM owns a heap-held std::function.
constexpr UINT kTaskMessage = WM_APP + 1;

// The heap copy belongs to the message. handle's kTaskMessage case wraps it in a unique_ptr and
// deletes it after the task runs; when posting fails, it is deleted here instead.
void MainWindow::post(std::function<void()> task) {
  auto* held = new std::function<void()>(std::move(task));
  if (window_ == nullptr ||
      !PostMessageW(window_, kTaskMessage, 0, reinterpret_cast<LPARAM>(held))) {
    delete held;
  }
}

// The focus goes to the first tabStop row in table order. With none, it stays where ShowWindow
// left it.
void MainWindow::show(int showCommand) {
  ShowWindow(window_, showCommand);
  UpdateWindow(window_);
  const std::span<const WindowControl> entries = windowControls();
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].tabStop) {
      SetFocus(controls_[i]);
      break;
    }
  }
}

// Looked up by COLORREF. A new colour adds one brush, which the destructor deletes, so each colour
// costs one brush for the window's life.
HBRUSH MainWindow::backgroundBrush(Rgb colour) {
  const COLORREF ref = colourRef(colour);
  for (const auto& [made, brush] : backgroundBrushes_) {
    if (made == ref) return brush;
  }
  backgroundBrushes_.push_back({ref, CreateSolidBrush(ref)});
  return backgroundBrushes_.back().second;
}

// The row index of a child handle, or nullopt for a window createControls did not make.
std::optional<size_t> MainWindow::indexOf(HWND control) const {
  for (size_t i = 0; i < controls_.size(); ++i) {
    if (controls_[i] == control) return i;
  }
  return std::nullopt;
}

// Frames are drawn on the parent at each row's full place, on the one pixel that the inset leaves
// free.
void MainWindow::paintFrames(HDC dc) const {
  for (const WindowControl& entry : windowControls()) {
    if (!isFramed(entry.kind)) continue;
    const RECT place{entry.x, entry.y, entry.x + entry.width, entry.y + entry.height};
    FrameRect(dc, &place, frameBrush_);
  }
}

// WM_NCCREATE is the first message that carries the MainWindow pointer, and storing it in
// GWLP_USERDATA routes later messages to handle. Messages before it, and after WM_NCDESTROY clears
// it, go to DefWindowProcW.
LRESULT CALLBACK MainWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return self->handle(message, wParam, lParam);
}

LRESULT MainWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // The returned brush paints the control's background, and SetBkColor paints behind its text. A
    // child not in the table, or a kind without colours, falls through to DefWindowProcW.
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT: {
      // A read-only edit box (the output box) asks with WM_CTLCOLORSTATIC as labels do.
      const std::optional<size_t> index = indexOf(reinterpret_cast<HWND>(lParam));
      if (!index) break;
      const std::optional<ControlColours> colours = controlColours(windowControls()[*index].kind);
      if (!colours) break;
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, colourRef(colours->text));
      SetBkColor(dc, colourRef(colours->background));
      return reinterpret_cast<LRESULT>(backgroundBrush(colours->background));
    }
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      // Only clicks on table ids act. IDOK and IDCANCEL, which IsDialogMessageW sends for Return
      // and Escape, and edit notifications fall through to DefWindowProcW.
      if (HIWORD(wParam) != BN_CLICKED || id < kFirstControlId) break;
      // Example: id 103 is row 3. A row with no action still returns 0.
      const size_t index = static_cast<size_t>(id - kFirstControlId);
      if (index < actions_.size() && actions_[index]) {
        // A copy: the action may replace itself while it runs.
        const std::function<void()> action = actions_[index];
        action();
      }
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window_, &paint);
      paintFrames(dc);
      EndPaint(window_, &paint);
      return 0;
    }
    // The unique_ptr takes over the function post allocated and deletes it when this case ends.
    case kTaskMessage: {
      const std::unique_ptr<std::function<void()>> task(
          reinterpret_cast<std::function<void()>*>(lParam));
      (*task)();
      return 0;
    }
    // After the close action, break lets DefWindowProcW destroy the window, so closing is never
    // refused.
    case WM_CLOSE:
      if (closeAction_) {
        const std::function<void()> action = closeAction_;
        action();
      }
      break;
    // Ends the message loop, which returns 0 as the exit code.
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    // The last message. The pointer is detached so procedure sends anything later to
    // DefWindowProcW, and window_ is cleared so the destructor skips DestroyWindow. The handle is
    // kept first because window_ is cleared before DefWindowProcW runs.
    case WM_NCDESTROY: {
      HWND window = window_;
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      window_ = nullptr;
      return DefWindowProcW(window, message, wParam, lParam);
    }
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

// GetMessageW gives 0 on WM_QUIT and -1 on an error, and both end the loop. A message that
// IsDialogMessageW handled, such as Tab between tab stops, is not dispatched again.
int runMessageLoop(HWND window) {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // On WM_QUIT, wParam holds the code given to PostQuitMessage.
  return static_cast<int>(message.wParam);
}

}  // namespace drill
