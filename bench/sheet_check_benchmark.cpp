// What a generation run looks at before it writes: a folder of 1,000 sheets of 30
// questions each (code page 936 and UTF-8 with its mark), all fresh, which is the case
// that reads every question line of every file. The goal is well under a second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "core/encoding.h"
#include "core/file.h"
#include "core/settings.h"
#include "generate/make_sheet.h"
#include "generate/sheet_run.h"

namespace drill {
namespace {

// 1,000 fresh sheets in a folder of their own, removed at the end.
class SheetFolder {
 public:
  SheetFolder(int32_t sheets, Encoding encoding) {
    path_ = std::filesystem::temp_directory_path() /
            ("drill-sheet-check-" + std::to_string(static_cast<int>(encoding)));
    std::filesystem::create_directories(path_);
    Text text;
    for (int q = 1; q <= 30; ++q) {
      const std::string n = std::to_string(q);
      text += n + ":\xd6\xd0\xb9\xfa\xb5\xc4\xca\xd7\xb6\xbc\xca\xc7" + n +
              "()\r\nA:\xb1\xb1\xbe\xa9  B:\xc9\xcf\xba\xa3  C:\xb9\xe3\xd6\xdd  D:\xc4\xcf"
              "\xbe\xa9  \r\n";
    }
    const Bytes bytes = Bytes(byteOrderMark(encoding)) + encodeText(text, encoding);
    for (int32_t n = 1; n <= sheets; ++n) {
      if (!writeFileBytes(folder().child(FileName::fromText(sheetName(n))), bytes)) {
        throw std::runtime_error("cannot write the sheets");
      }
    }
  }
  ~SheetFolder() { std::filesystem::remove_all(path_); }
  FileName folder() const { return FileName::fromNative(path_.string()); }

 private:
  std::filesystem::path path_;
};

void BM_CheckSheetsToReplace(benchmark::State& state) {
  const auto encoding = static_cast<Encoding>(state.range(0));
  constexpr int32_t kSheets = 1000;
  const SheetFolder sheets(kSheets, encoding);
  const Settings settings;
  for (auto _ : state) {
    const SheetsToReplace found = checkSheetsToReplace(sheets.folder(), kSheets, settings);
    if (!found.withWork.empty() || found.unreadable) state.SkipWithError("not fresh");
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * kSheets);
}
BENCHMARK(BM_CheckSheetsToReplace)
    ->Arg(static_cast<int>(Encoding::Cp936))
    ->Arg(static_cast<int>(Encoding::Utf8Bom))
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace drill

BENCHMARK_MAIN();
