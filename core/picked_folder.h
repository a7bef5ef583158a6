// Where sheets go: the folder of the last file the user confirmed in an open-file
// dialog, or the folder the program started in. The one place that resolves it.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/file_name.h"
#include "core/platform.h"

namespace drill {

class PickedFolder {
 public:
  explicit PickedFolder(FileName startFolder) : folder_(std::move(startFolder)) {}

  // The current folder; sheets and summaries are written into it.
  const FileName& folder() const { return folder_; }
  // `name` inside the current folder.
  FileName resolve(const FileName& name) const { return folder_.child(name); }

  // Shows the open-file dialog in the current folder; a confirmed file's folder becomes
  // the current one. nullopt on cancel.
  std::optional<FileName> pickFile(Platform& platform, std::string_view prompt,
                                   std::span<const FileFilter> filters);
  // The same with several files allowed; empty on cancel. The first file's folder
  // becomes the current one.
  std::vector<FileName> pickFiles(Platform& platform, std::string_view prompt,
                                  std::span<const FileFilter> filters);

 private:
  FileName folder_;
};

// The filters of every dialog: text files first, then all files.
std::span<const FileFilter> textFileFilters();

}  // namespace drill
