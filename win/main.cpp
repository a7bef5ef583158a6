// drillsheets.exe: start-up, the message loop and exit.
#include <objbase.h>
#include <windows.h>

#include "core/file.h"
#include "frontend/window_buttons.h"
#include "win/build_options.h"
#include "win/main_window.h"
#include "win/win_platform.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  // ShellExecuteW may hand documents to handlers that need COM.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);

  drill::MainWindow window(instance);
  if (window.handle() == nullptr) return 1;
  drill::WinPlatform platform(window);
  // Sheets go into the folder the program starts in until a file is picked elsewhere.
  drill::WindowState state(platform, drill::startFolder());
  for (drill::ButtonAction& button : drill::buttonActions(
           platform, state,
           {drill::buildOptions::kAuthorContact, drill::buildOptions::kWorksUrl})) {
    window.onClick(button.formName, std::move(button.run));
  }

  // A running class ends while the window still stands, so that its end can be shown.
  window.onClose([&state] { state.classroom.end(); });

  window.show(showCommand);
  // Ends with 0 when the window is closed: closing is not asked about and saves nothing.
  const int exitCode = drill::runMessageLoop(window.handle());
  CoUninitialize();
  return exitCode;
}
