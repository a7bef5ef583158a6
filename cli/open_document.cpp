// Opening a file with the desktop's program; see open_document.h.
#include "cli/open_document.h"

#include <filesystem>
#include <string>

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#else
#include <spawn.h>
#include <unistd.h>
extern char** environ;
#endif

namespace drill {

bool openWithDesktop(const FileName& file) {
#ifdef _WIN32
  std::error_code error;
  const std::filesystem::path absolute =
      std::filesystem::absolute(std::filesystem::path(file.wide()), error);
  if (error) return false;
  const auto result = reinterpret_cast<intptr_t>(
      ShellExecuteW(nullptr, L"open", absolute.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return result > 32;
#else
  std::error_code error;
  std::string absolute = std::filesystem::absolute(file.native(), error).string();
  if (error) return false;
  std::string program = "xdg-open";
  char* argv[] = {program.data(), absolute.data(), nullptr};
  pid_t pid = 0;
  // Not waited for: on a desktop it does not know, xdg-open runs the browser itself until
  // it is closed. The command line ends soon after, and the opener goes on alone.
  return posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) == 0;
#endif
}

}  // namespace drill
