// The folder of the last confirmed pick.
#include "core/picked_folder.h"

#include "core/texts.h"

namespace drill {

std::optional<FileName> PickedFolder::pickFile(Platform& platform, std::string_view prompt,
                                               std::span<const FileFilter> filters) {
  std::optional<FileName> picked = platform.showOpenFileDialog(prompt, filters, folder_);
  if (picked && !picked->folder().empty()) folder_ = picked->folder();
  return picked;
}

std::vector<FileName> PickedFolder::pickFiles(Platform& platform, std::string_view prompt,
                                              std::span<const FileFilter> filters) {
  std::vector<FileName> picked = platform.showOpenFilesDialog(prompt, filters, folder_);
  if (!picked.empty() && !picked.front().folder().empty()) folder_ = picked.front().folder();
  return picked;
}

std::span<const FileFilter> textFileFilters() {
  static const FileFilter kFilters[] = {{Text(texts::textFiles), "*.txt"},
                                        {Text(texts::allFiles), "*.*"}};
  return kFilters;
}

}  // namespace drill
