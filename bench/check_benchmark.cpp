// Speed of marking a large answered sheet against a large key.
//
// The files are made on disk line by line (nothing of them is kept in memory), so that
// the peak memory of a run filtered to one case is the marking's own:
//   /usr/bin/time -v check_benchmark --benchmark_filter='BM_MarkSheet/100000/1000000'
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>

#include "check/marking_handler.h"
#include "core/codepage.h"
#include "core/platform.h"
#include "core/session.h"
#include "core/text.h"

namespace drill {
namespace {

const Text kQuestion = utf8ToCp936("问题");
const Text kQuestionEnd = utf8ToCp936("的正确答案是哪一个");
const Text kAnswer = utf8ToCp936("答案");
const Text kVariants[4] = {utf8ToCp936("甲"), utf8ToCp936("乙"), utf8ToCp936("丙"),
                           utf8ToCp936("丁")};

// Key line i, about 90 bytes like the lines of a real bank. Every 50th line is another
// version of the question before it, with answers of its own.
Text questionOf(int64_t i) {
  return kQuestion + std::to_string(i % 50 == 49 ? i - 1 : i) + kQuestionEnd;
}
Text answerOf(int64_t i, int variant) { return kAnswer + std::to_string(i) + kVariants[variant]; }
Text keyLine(int64_t i) {
  Text line = questionOf(i);
  for (int v = 0; v < 4; ++v) line += "//" + answerOf(i, v);
  return line;
}

struct Files {
  std::filesystem::path folder;
  std::string key, sheet, pristineSheet;
  uintmax_t bytes = 0;
};

// A key of `keyLines` lines and a sheet of `questions` questions drawn from it, answered
// right four times in five.
Files makeFiles(int64_t questions, int64_t keyLines) {
  Files files;
  std::string pattern = (std::filesystem::temp_directory_path() / "check_bench_XXXXXX").string();
  files.folder = mkdtemp(pattern.data());
  files.key = (files.folder / "key.txt").string();
  files.sheet = (files.folder / "sheet.txt").string();
  files.pristineSheet = (files.folder / "pristine.txt").string();

  std::ofstream key(files.key, std::ios::binary);
  for (int64_t i = 0; i < keyLines; ++i) key << keyLine(i) << "\r\n";
  key.close();

  std::mt19937_64 random(7);
  std::ofstream sheet(files.pristineSheet, std::ios::binary);
  for (int64_t n = 1; n <= questions; ++n) {
    const int64_t i = static_cast<int64_t>(random() % static_cast<uint64_t>(keyLines));
    int order[4] = {0, 1, 2, 3};
    std::shuffle(order, order + 4, random);
    int right = 0;
    for (int j = 0; j < 4; ++j) {
      if (order[j] == 0) right = j;
    }
    const int written = random() % 5 == 0 ? (right + 1) % 4 : right;
    sheet << n << ":" << questionOf(i) << "(" << char('A' + written) << ")\r\n";
    for (int j = 0; j < 4; ++j) sheet << char('A' + j) << ":" << answerOf(i, order[j]) << "  ";
    sheet << "\r\n";
  }
  sheet.close();
  files.bytes =
      std::filesystem::file_size(files.key) + std::filesystem::file_size(files.pristineSheet);
  return files;
}

// Answers the two dialogs with the key and the sheet; everything else does nothing.
class BenchPlatform : public Platform {
 public:
  BenchPlatform(std::string key, std::string sheet)
      : key_(std::move(key)), sheet_(std::move(sheet)) {}
  Text getControlText(Control control) override {
    switch (control) {
      case Control::题库分隔符:
        return "//";
      case Control::题标编辑框:
        return "A:,B:,C:,D:";
      case Control::填写格式编辑框:
        return "A,B,C,D";
      case Control::左包裹答案符号:
        return "(";
      case Control::右包裹答案符号:
        return ")";
      default:
        return Text();
    }
  }
  void setControlText(Control, std::string_view) override {}
  void appendToEditBox(Control, std::string_view) override {}
  FileName showOpenFileDialog(std::string_view, std::string_view) override {
    return FileName::fromNative(dialogs_++ % 2 == 0 ? key_ : sheet_);
  }
  int messageBox(std::string_view, int, std::string_view) override { return 0; }
  int setClipboardText(std::string_view) override { return 1; }
  bool openDocument(const FileName&) override { return true; }
  bool openWebPage(std::string_view) override { return true; }
  uint32_t tickCount() override { return 0; }

 private:
  std::string key_, sheet_;
  int dialogs_ = 0;
};

// The whole click: both files read, split, marked, the sheet rewritten.
void BM_MarkSheet(benchmark::State& state) {
  const Files files = makeFiles(state.range(0), state.range(1));
  BenchPlatform platform(files.key, files.sheet);
  Session session;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::copy_file(files.pristineSheet, files.sheet,
                               std::filesystem::copy_options::overwrite_existing);
    state.ResumeTiming();
    markSheet(platform, session);
  }
  // A sheet that was not rewritten would mean the run measured a refusal, not a marking.
  if (std::filesystem::file_size(files.sheet) <= std::filesystem::file_size(files.pristineSheet)) {
    state.SkipWithError("the sheet was not marked");
  }
  state.counters["input_MB"] = static_cast<double>(files.bytes) / 1e6;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(files.bytes));
  std::filesystem::remove_all(files.folder);
}
BENCHMARK(BM_MarkSheet)
    ->Args({1000, 10000})
    ->Args({10000, 100000})
    ->Args({100000, 1000000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace drill

BENCHMARK_MAIN();
