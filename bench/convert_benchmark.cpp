// Speed of converting a numbered paper of 10,000 questions (given its lines, as the
// file's read cuts them for every import), printed next to the whole import of that
// paper as 导入题目 does it (the file read, decoded and converted, and its report) and to
// the import of the same questions kept in our line format; and of the
// conversion's look at a million-line bank in our line format, which it leaves as it is.
//
//   convert_benchmark --benchmark_filter=BM_ConvertPaper
//
// convert_share is the conversion's part of the paper's import; convert_per_lines_import
// compares it with the import of the same bank typed as lines.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "convert/bank_convert.h"
#include "convert/bank_file.h"
#include "core/codepage.h"
#include "core/settings.h"
#include "core/text_file.h"
#include "generate/import_report.h"

namespace drill {
namespace {

// A paper as Word gives it: a heading, then per question its number and text, the
// options two per line and an answer line.
Text makePaper(int64_t questions) {
  const Text heading = utf8ToCp936("一、选择题（每题1分）\r\n");
  const Text number = utf8ToCp936("题的答案是什么（ ）\r\n");
  const Text a = utf8ToCp936("A. 答"), b = utf8ToCp936("  B. 答"), c = utf8ToCp936("C. 答"),
             d = utf8ToCp936("  D. 答");
  const Text variants[4] = {utf8ToCp936("甲"), utf8ToCp936("乙"), utf8ToCp936("丙"),
                            utf8ToCp936("丁")};
  const Text answer = utf8ToCp936("答案：B\r\n");
  Text paper = heading;
  for (int64_t i = 1; i <= questions; ++i) {
    const std::string digits = std::to_string(100000 + i);
    paper += concatText(std::to_string(i), ". ", utf8ToCp936("第"), digits, number);
    paper += concatText(a, digits, variants[0], b, digits, variants[1], "\r\n");
    paper += concatText(c, digits, variants[2], d, digits, variants[3], "\r\n", answer);
  }
  return paper;
}

// A million-line bank in our line format, as generate_benchmark makes it.
Text makeLines(int64_t lines) {
  const Text question = utf8ToCp936("题的答案?"), answer = utf8ToCp936("答");
  Text bank;
  for (int64_t i = 0; i < lines; ++i) {
    const std::string digits = std::to_string(100000 + i);
    bank += concatText(utf8ToCp936("第"), digits, question);
    for (const char* variant : {"甲", "乙", "丙", "丁"}) {
      bank += concatText("//", answer, digits, utf8ToCp936(variant));
    }
    bank += "\r\n";
  }
  return bank;
}

// The fastest of a few runs, in milliseconds of this thread's CPU time: the machines
// these run on are shared, and waiting for a core is no cost of the code.
template <typename Step>
double fastestMs(Step step) {
  auto now = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
  };
  double best = 1e300;
  for (int run = 0; run < 20; ++run) {
    const double start = now();
    step();
    best = std::min(best, now() - start);
  }
  return best;
}

void BM_ConvertPaper(benchmark::State& state) {
  const Text paper = makePaper(state.range(0));
  // The conversion as the import makes it: on the lines the file's read has cut.
  const std::vector<std::string_view> lines = splitLineViews(paper);
  const Settings settings;
  for (auto _ : state) benchmark::DoNotOptimize(convertBank(paper, lines, settings));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(paper.size()));

  // The paper's file, and the same questions in a file in our line format.
  const ConvertedBank bank = convertBank(paper, settings);
  if (bank.taken != state.range(0)) state.SkipWithError("a question was not taken");
  std::string pattern = (std::filesystem::temp_directory_path() / "convert_bench_XXXXXX").string();
  const std::filesystem::path folder = mkdtemp(pattern.data());
  const std::filesystem::path paperFile = folder / "paper.txt", linesFile = folder / "bank.txt";
  std::ofstream(paperFile, std::ios::binary) << paper;
  std::ofstream(linesFile, std::ios::binary) << bank.lines;
  auto import = [&](const std::filesystem::path& file) {
    const FileResult<BankFile> read = readBankFile(FileName::fromNative(file.string()), settings);
    benchmark::DoNotOptimize(importReport(read.value(), settings));
  };
  const double convertMs =
      fastestMs([&] { benchmark::DoNotOptimize(convertBank(paper, lines, settings)); });
  const double importMs = fastestMs([&] { import(paperFile); });
  const double linesImportMs = fastestMs([&] { import(linesFile); });
  std::filesystem::remove_all(folder);
  state.counters["convert_ms"] = convertMs;
  state.counters["import_ms"] = importMs;
  state.counters["lines_import_ms"] = linesImportMs;
  state.counters["convert_share"] = convertMs / importMs;
  state.counters["convert_per_lines_import"] = convertMs / linesImportMs;
}
BENCHMARK(BM_ConvertPaper)->Arg(10000)->Unit(benchmark::kMillisecond);

// A bank in our line format: the rule looks at its first lines, and the options that
// name others by letter are looked for in every line.
void BM_ConvertLines(benchmark::State& state) {
  const Text bank = makeLines(state.range(0));
  const Settings settings;
  for (auto _ : state) benchmark::DoNotOptimize(convertBank(bank, settings));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bank.size()));
}
BENCHMARK(BM_ConvertLines)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace drill

BENCHMARK_MAIN();
