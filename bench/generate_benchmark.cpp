// Speed of the random order, of formatting a sheet, of the import report, and of a whole
// generation click on a million-line bank.
//
// The bank file is made on disk line by line (nothing of it is kept in memory), so that
// the peak memory of a run filtered to the click is the import's and the writer's own:
//   /usr/bin/time -v generate_benchmark --benchmark_filter='BM_ImportAndGenerate'
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "core/codepage.h"
#include "core/platform.h"
#include "core/settings.h"
#include "core/text_file.h"
#include "generate/bank_report.h"
#include "generate/generation_handlers.h"
#include "generate/random_source.h"
#include "generate/sheet_format.h"

namespace drill {
namespace {

// The window as the handlers see it: the default settings, a dialog that confirms one
// file, and the real millisecond clock.
class BenchPlatform : public Platform {
 public:
  explicit BenchPlatform(std::string bankPath) : bankPath_(std::move(bankPath)) {}

  Text getControlText(Control control) override {
    const auto set = texts_.find(control);
    return set != texts_.end() ? set->second : Text(defaultControlText(control));
  }
  void setControlText(Control control, std::string_view text) override {
    texts_[control] = Text(text);
  }
  void appendToEditBox(Control, std::string_view) override {}
  std::optional<FileName> showOpenFileDialog(std::string_view, std::span<const FileFilter>,
                                             const FileName&) override {
    return FileName::fromNative(bankPath_);
  }
  std::vector<FileName> showOpenFilesDialog(std::string_view, std::span<const FileFilter>,
                                            const FileName&) override {
    return {FileName::fromNative(bankPath_)};
  }
  MessageAnswer messageBox(std::string_view, std::string_view, MessageIcon, MessageButtons,
                           Modality) override {
    ++messages;
    return MessageAnswer::Ok;
  }
  bool setClipboardText(std::string_view) override { return true; }
  bool openDocument(const FileName&) override { return true; }
  bool openWebPage(std::string_view) override { return true; }
  uint32_t tickCount() override {
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
  }

  int messages = 0;

 private:
  std::string bankPath_;
  std::map<Control, Text> texts_;
};

IntList positions(int64_t n) {
  IntList list;
  list.items().reserve(static_cast<size_t>(n));
  for (int32_t p = 1; p <= n; ++p) listAppend(list, p);
  return list;
}

void BM_DrawOrderSingle(benchmark::State& state) {
  const IntList values = positions(state.range(0));
  uint32_t tick = 0;
  RandomSource random([&tick] { return tick++; });
  for (auto _ : state) benchmark::DoNotOptimize(drawOrder(random, values, false));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrawOrderSingle)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The answers of one question: four items, drawn the repeated way.
void BM_DrawOrderRepeated(benchmark::State& state) {
  const IntList values = positions(state.range(0));
  uint32_t tick = 0;
  RandomSource random([&tick] { return tick++; });
  for (auto _ : state) benchmark::DoNotOptimize(drawOrder(random, values, true));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrawOrderRepeated)->Arg(4)->Arg(16);

// A bank of `lines` lines of about 67 bytes, like "第123456题的答案?//答123456甲//...".
std::filesystem::path makeBank(const std::filesystem::path& folder, int64_t lines) {
  const std::filesystem::path path = folder / "bank.txt";
  std::ofstream out(path, std::ios::binary);
  const Text number = utf8ToCp936("第");
  const Text question = utf8ToCp936("题的答案?");
  const Text answer = utf8ToCp936("答");
  const Text variants[4] = {utf8ToCp936("甲"), utf8ToCp936("乙"), utf8ToCp936("丙"),
                            utf8ToCp936("丁")};
  std::string line;
  for (int64_t i = 0; i < lines; ++i) {
    const std::string digits = std::to_string(100000 + i);
    line = number + digits + question;
    for (const Text& variant : variants) line += "//" + answer + digits + variant;
    line += "\r\n";
    out << line;
  }
  return path;
}

std::filesystem::path makeFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "generate_bench_XXXXXX").string();
  return mkdtemp(pattern.data());
}

// A bank of state.range(0) lines, made on disk and read as 导入题目 reads it; the case is
// skipped when it cannot be read.
FileResult<TextFile> readMadeBank(benchmark::State& state) {
  const std::filesystem::path folder = makeFolder();
  FileResult<TextFile> bank =
      readTextFile(FileName::fromNative(makeBank(folder, state.range(0)).string()));
  std::filesystem::remove_all(folder);
  if (!bank) state.SkipWithError("cannot read the bank");
  return bank;
}

// The pure format of one sheet over the whole bank, in bank order: no file, no window.
void BM_FormatSheet(benchmark::State& state) {
  const FileResult<TextFile> bank = readMadeBank(state);
  if (!bank) return;
  uint32_t tick = 0;
  RandomSource random([&tick] { return tick++; });
  const Settings settings;
  for (auto _ : state) {
    benchmark::DoNotOptimize(formatSheet(bank.value().lines(), settings, random));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bank.value().text().size()));
}
BENCHMARK(BM_FormatSheet)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The import report on the bank (导入题目 after the read): its two halves' walks, the
// sort of their questions by hash and the search for questions asked twice.
void BM_BankReport(benchmark::State& state) {
  const FileResult<TextFile> bank = readMadeBank(state);
  if (!bank) return;
  const Settings settings;
  for (auto _ : state) benchmark::DoNotOptimize(findBankFaults(bank.value().lines(), settings));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bank.value().text().size()));
}
BENCHMARK(BM_BankReport)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// One click of 导入题目 on the bank, then one click of 生成习题 with the draw count the
// import leaves: a single sheet holding the whole bank, written beside the bank.
void BM_ImportAndGenerate(benchmark::State& state) {
  const std::filesystem::path folder = makeFolder();
  const std::filesystem::path bank = makeBank(folder, state.range(0));
  const auto bankBytes = static_cast<int64_t>(std::filesystem::file_size(bank));

  BenchPlatform platform(bank.string());
  RandomSource random([&platform] { return platform.tickCount(); });
  PickedFolder picked(FileName::fromNative(folder.string()));
  for (auto _ : state) {
    GenerationState generation;
    importQuestionBank(platform, picked, generation);
    generateSheets(platform, picked, generation, random);
  }
  if (platform.messages != 0) state.SkipWithError("a line was reported or a sheet not written");
  state.SetBytesProcessed(state.iterations() * bankBytes);
  state.counters["bank_MB"] = static_cast<double>(bankBytes) / 1e6;

  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ImportAndGenerate)
    ->Arg(10000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace drill

BENCHMARK_MAIN();
