// The desktop services behind the handlers, built on Qt.
#pragma once

#include <QStringList>

#include "core/platform.h"

namespace drill {

class MainWindow;

// Platform for the running program: control texts live in `window`'s widgets, dialogs
// and message boxes are Qt's own, documents and web pages open through
// QDesktopServices (never through a shell). Texts are converted between code page 936
// and the widgets' Unicode here and nowhere else. Use on the UI thread only, except
// runOnWindowThread, which any thread may call.
class QtPlatform : public Platform {
 public:
  explicit QtPlatform(MainWindow& window);

  Text getControlText(Control control) override;
  void setControlText(Control control, std::string_view text) override;
  void appendToEditBox(Control control, std::string_view text) override;

  // Qt's own file dialog, the same on every system, application-modal; cancelled when
  // it is rejected (Cancel, Escape, close box), whatever path it would report.
  std::optional<FileName> showOpenFileDialog(std::string_view initialName,
                                             std::span<const FileFilter> filters,
                                             const FileName& folder) override;
  std::vector<FileName> showOpenFilesDialog(std::string_view initialName,
                                            std::span<const FileFilter> filters,
                                            const FileName& folder) override;

  // The first button is the default. Every box is application-modal, so the main window
  // takes no clicks while it is open; a system-modal one also stays above all windows.
  // An empty title stands for "信息：".
  MessageAnswer messageBox(std::string_view message, std::string_view title, MessageIcon icon,
                           MessageButtons buttons, Modality modality) override;

  bool setClipboardText(std::string_view text) override;
  bool openDocument(const FileName& path) override;
  bool openWebPage(std::string_view address) override;
  uint32_t tickCount() override;
  void setButtonText(std::string_view formName, std::string_view text) override;
  // A queued call on the window: it runs in the event loop, after the events before it,
  // and is dropped when the window is gone.
  void runOnWindowThread(std::function<void()> task) override;

 private:
  MainWindow& window_;
};

// Name filters for QFileDialog. Each becomes "description (patterns)" with ";" between
// patterns turned into spaces and "*.*" into "*" (any name, with or without a dot).
// Example: {"Text(*.txt)", "*.txt"} gives {"Text(*.txt) (*.txt)"}.
QStringList nameFilters(std::span<const FileFilter> filters);

}  // namespace drill
