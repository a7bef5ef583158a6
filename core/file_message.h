// The one form of every message about a file that failed: what went wrong, the file on
// a line of its own, and the system's reason.
#pragma once

#include <string_view>
#include <system_error>

#include "core/file_name.h"
#include "core/text.h"

namespace drill {

// Example: fileFailureMessage("无法写入习题文件:", "/a/b.txt", permission denied) ==
// "无法写入习题文件:\n/a/b.txt\n原因:Permission denied".
Text fileFailureMessage(std::string_view what, const FileName& file, const std::error_code& error);
// The same with the reason in the program's words ("这是PDF文件,…").
Text fileFailureMessage(std::string_view what, const FileName& file, std::string_view reason);

}  // namespace drill
