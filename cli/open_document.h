// Opening a file with the desktop's program for it, for the command line, which has no
// window to do it.
#pragma once

#include "core/file_name.h"

namespace drill {

// Hands the file to the desktop's opener (xdg-open on Linux, the shell's association on
// Windows) and returns at once, without waiting for it; never through a command
// interpreter: the name is one argument, as it is. The name is made absolute first.
// False when the opener could not be started.
// Example: openWithDesktop(FileName::fromNative("5班/批阅汇总-20261203-090507-报告.html")).
bool openWithDesktop(const FileName& file);

}  // namespace drill
