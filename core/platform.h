// The one door from the handlers to the window and the desktop.
//
// Handlers in generate/ and check/ reach controls, dialogs, message boxes, the
// clipboard, the document opener and the clock only through this interface. app/
// implements it with Qt, win/ with the Windows API, the command line with plain
// streams, and tests with a scripted fake that records calls. All texts crossing it are
// in the program's inner form (see core/codepage.h); conversion happens behind it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/file_name.h"
#include "core/settings.h"
#include "core/text.h"

namespace drill {

// The edit boxes whose texts the handlers read and write, by their form names.
enum class Control {
  提示编辑框,      // status box
  生成数编辑框,    // number of sheets
  题库分隔符,      // bankSeparator
  题标编辑框,      // optionLabels
  抽提数编辑框,    // questions per sheet
  左包裹答案符号,  // leftWrap
  右包裹答案符号,  // rightWrap
  样本编辑框,      // output box
  填写格式编辑框,  // answerLetters
};

enum class MessageIcon { None, Error, Warning, Information };
enum class MessageButtons { Ok, YesNo };
// Application: the window takes no clicks while the box is open. System: the same, and
// the box also stays above every other window.
enum class Modality { Application, System };
// NotShown: the box could not be shown (no display, no application).
// Cancel: the box was closed without a button (Escape, its close box).
enum class MessageAnswer { Ok, Cancel, Yes, No, NotShown };

// One entry of an open-file dialog's type list. `patterns` are separated by ";".
// Example: {"文本文件(*.txt)", "*.txt"}.
struct FileFilter {
  Text description;
  Text patterns;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // The control's whole content; lines of the output box are joined by CR LF.
  virtual Text getControlText(Control control) = 0;
  // Replaces the whole content; the empty text clears it. Does not move the focus.
  virtual void setControlText(Control control, std::string_view text) = 0;
  // Adds the text at the end, nothing before or after it, and scrolls it into view.
  virtual void appendToEditBox(Control control, std::string_view text) = 0;

  // Modal open-file dialog with `initialName` in its file-name box, opened in `folder`
  // (the platform's choice when empty). The confirmed file's absolute path, or nullopt
  // when the user cancelled. Never changes the process's current directory.
  virtual std::optional<FileName> showOpenFileDialog(std::string_view initialName,
                                                     std::span<const FileFilter> filters,
                                                     const FileName& folder) = 0;
  // As showOpenFileDialog, but the user may pick several files; empty on cancel. The
  // files come in the order the dialog gives them.
  virtual std::vector<FileName> showOpenFilesDialog(std::string_view initialName,
                                                    std::span<const FileFilter> filters,
                                                    const FileName& folder) = 0;

  // Shows a modal message box and waits for the answer.
  virtual MessageAnswer messageBox(std::string_view message, std::string_view title,
                                   MessageIcon icon, MessageButtons buttons, Modality modality) = 0;

  // Puts the text on the clipboard; false when the clipboard cannot be had.
  virtual bool setClipboardText(std::string_view text) = 0;

  // Opens a file (an absolute path) with the desktop's program for it, or a web page in
  // the browser; returns at once. Never through a shell. An address that
  // isOpenableWebAddress refuses is not opened (false).
  virtual bool openDocument(const FileName& path) = 0;
  virtual bool openWebPage(std::string_view address) = 0;

  // Milliseconds since some fixed point, wrapping at 2^32: the random source's clock.
  virtual uint32_t tickCount() = 0;

  // Replaces the caption of the button with this form name (UTF-8, as in the control
  // table): 课堂练习 reads 结束练习 while a class runs. Nothing for an unknown name; the
  // default does nothing, for platforms without buttons.
  virtual void setButtonText(std::string_view formName, std::string_view text);

  // Runs `task` on the window's own thread, after what is already waiting there, and
  // returns at once; callable from any thread (a live class's server threads tell the
  // window this way). The default runs it at once, for platforms without a thread of
  // their own: their controls must then take calls from any thread.
  virtual void runOnWindowThread(std::function<void()> task);
};

// The text a control shows when the window opens (its row of the control table in
// core/window_layout.h); the fakes of the tests start from these too.
// Example: defaultControlText(Control::题标编辑框) == "A:,B:,C:,D:".
std::string_view defaultControlText(Control control);

// Reads every settings box once: the lists split at ",", the counts as textToInt reads
// them.
Settings readSettings(Platform& platform);

// True for an address openWebPage may hand to the desktop: "http://" or "https://" (any
// letter case), then a host (not empty, not starting with "/"), and nothing but
// printable ASCII, so that no program, local file or other scheme is ever started.
// Example: isOpenableWebAddress("https://example.org/") == true,
// isOpenableWebAddress("file:///etc/passwd") == false.
bool isOpenableWebAddress(std::string_view address);

}  // namespace drill
