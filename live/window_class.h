// 课堂练习 in a window: the button starts a class with the loaded bank and the window's
// settings, and as 结束练习 ends it with what 核对答案 does for a class. The Qt window
// and the Windows window both run it; they reach it only through the platform
// interface, which hands the server's news to the window's own thread.
#pragma once

#include <memory>
#include <span>

#include "check/class_summary.h"
#include "core/picked_folder.h"
#include "core/platform.h"
#include "core/pupil_file_name.h"
#include "core/text_file.h"
#include "live/class_server.h"

namespace drill {

// The button's form name in the control table.
inline constexpr std::string_view kClassButton = "课堂练习";

class WindowClass {
 public:
  // `makeDocuments` makes the class's further files at the end, as for 核对答案; the
  // server listens as `options` say (every address, port 8080 or the next ten).
  WindowClass(Platform& platform, ClassDocumentMaker makeDocuments,
              ClassServerOptions options = ClassServerOptions());
  ~WindowClass();  // ends a running class as end() does
  WindowClass(const WindowClass&) = delete;
  WindowClass& operator=(const WindowClass&) = delete;

  bool running() const;

  // The click: starts a class when none runs, ends the running one otherwise. A class
  // draws from a copy of `bank` (nothing when it is empty: the status box says to import
  // first), writes into folder.folder() and offers the names of `roster` when it has
  // some. The output box shows the addresses to type, a QR code and the teacher's report
  // address, which is also opened in the browser.
  void click(const TextFile& bank, const PickedFolder& folder, std::span<const Pupil> roster);

  // Ends a running class: no more requests, the class summaries over the sheets handed in
  // (finishClass), the button back to 课堂练习. Nothing when no class runs.
  void end();

 private:
  struct Running;
  Platform& platform_;
  ClassDocumentMaker makeDocuments_;
  ClassServerOptions options_;
  std::unique_ptr<Running> running_;
};

}  // namespace drill
