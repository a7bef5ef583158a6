// Splitting, searching, reading and converting a 64 MB bank of code-page-936 lines.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/codepage.h"
#include "core/encoding.h"
#include "core/file.h"
#include "core/number.h"
#include "core/text.h"

namespace drill {
namespace {

constexpr size_t kBankBytes = 64u << 20;

// Bank-like lines: "第N题:下列哪个城市是中国的首都//北京//上海//广州//深圳\r\n", with every
// tenth line holding "瑀" (trail byte "r") and ASCII answers, so searches meet trail
// bytes that look like letters.
const Text& bank() {
  static const Text text = [] {
    Text out;
    out.reserve(kBankBytes + 128);
    for (int32_t n = 1; out.size() < kBankBytes; ++n) {
      out += "\xb5\xda";  // 第
      out += intToText(n);
      out +=
          "\xcc\xe2:\xcf\xc2\xc1\xd0\xc4\xc4\xb8\xf6\xb3\xc7\xca\xd0\xca\xc7\xd6\xd0\xb9\xfa\xb5"
          "\xc4\xca\xd7\xb6\xbc";  // 题:下列哪个城市是中国的首都
      if (n % 10 == 0) {
        out += "\xacr//r//for//bar//rrr\r\n";  // 瑀//r//for//bar//rrr
      } else {
        // 北京//上海//广州//深圳
        out += "//\xb1\xb1\xbe\xa9//\xc9\xcf\xba\xa3//\xb9\xe3\xd6\xdd//\xc9\xee\xdb\xda\r\n";
      }
    }
    return out;
  }();
  return text;
}

void setBytes(benchmark::State& state, size_t bytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

void BM_SplitTextLines(benchmark::State& state) {
  const Text& text = bank();
  for (auto _ : state) benchmark::DoNotOptimize(splitText(text, "\r\n"));
  setBytes(state, text.size());
}
BENCHMARK(BM_SplitTextLines)->Unit(benchmark::kMillisecond);

void BM_SplitLines(benchmark::State& state) {
  const Text& text = bank();
  for (auto _ : state) benchmark::DoNotOptimize(splitLines(text));
  setBytes(state, text.size());
}
BENCHMARK(BM_SplitLines)->Unit(benchmark::kMillisecond);

// The whole bank cut at "//" in one piece: every match needs the character-start check.
void BM_SplitTextFields(benchmark::State& state) {
  const Text& text = bank();
  for (auto _ : state) benchmark::DoNotOptimize(splitText(text, "//"));
  setBytes(state, text.size());
}
BENCHMARK(BM_SplitTextFields)->Unit(benchmark::kMillisecond);

// What the import and the sheet writer do: lines, then the fields of every line.
void BM_SplitLinesThenFields(benchmark::State& state) {
  const Text& text = bank();
  for (auto _ : state) {
    const TextList lines = splitLines(text);
    size_t fields = 0;
    for (const Text& line : lines.items()) fields += splitText(line, "//").items().size();
    benchmark::DoNotOptimize(fields);
  }
  setBytes(state, text.size());
}
BENCHMARK(BM_SplitLinesThenFields)->Unit(benchmark::kMillisecond);

// A search that finds its candidates on trail bytes ("r" of 瑀) all through the bank.
void BM_FindTextMissingLetters(benchmark::State& state) {
  const Text& text = bank();
  for (auto _ : state) benchmark::DoNotOptimize(findText(text, "rq"));
  setBytes(state, text.size());
}
BENCHMARK(BM_FindTextMissingLetters)->Unit(benchmark::kMillisecond);

void BM_FindTextReverse(benchmark::State& state) {
  const Text& text = bank();
  for (auto _ : state) benchmark::DoNotOptimize(findTextReverse(text, "\xb1\xb1\xbe\xa9"));
  setBytes(state, text.size());
}
BENCHMARK(BM_FindTextReverse)->Unit(benchmark::kMillisecond);

void BM_ReplaceSubtext(benchmark::State& state) {
  const Text& text = bank();
  for (auto _ : state) benchmark::DoNotOptimize(replaceSubtext(text, "//", "|", 1));
  setBytes(state, text.size());
}
BENCHMARK(BM_ReplaceSubtext)->Unit(benchmark::kMillisecond);

// Import of a UTF-8 bank: detection (a full validity scan), then conversion.
void BM_ImportUtf8(benchmark::State& state) {
  const std::string utf8 = innerToUtf8(bank());
  for (auto _ : state) {
    const Encoding encoding = detectEncoding(utf8);
    benchmark::DoNotOptimize(decodeText(utf8, encoding));
  }
  setBytes(state, utf8.size());
}
BENCHMARK(BM_ImportUtf8)->Unit(benchmark::kMillisecond);

void BM_Utf8ToInner(benchmark::State& state) {
  const std::string utf8 = innerToUtf8(bank());
  for (auto _ : state) benchmark::DoNotOptimize(utf8ToInner(utf8));
  setBytes(state, utf8.size());
}
BENCHMARK(BM_Utf8ToInner)->Unit(benchmark::kMillisecond);

void BM_InnerToUtf8(benchmark::State& state) {
  const Text& text = bank();
  for (auto _ : state) benchmark::DoNotOptimize(innerToUtf8(text));
  setBytes(state, text.size());
}
BENCHMARK(BM_InnerToUtf8)->Unit(benchmark::kMillisecond);

// Writing a code-page-936 sheet: a walk that finds no four-byte character.
void BM_InnerToCp936(benchmark::State& state) {
  const Text& text = bank();
  for (auto _ : state) benchmark::DoNotOptimize(innerToCp936(text));
  setBytes(state, text.size());
}
BENCHMARK(BM_InnerToCp936)->Unit(benchmark::kMillisecond);

void BM_DecodeUtf16(benchmark::State& state) {
  const Bytes utf16 = encodeText(bank(), Encoding::Utf16Le);
  for (auto _ : state) benchmark::DoNotOptimize(decodeText(utf16, Encoding::Utf16Le));
  setBytes(state, utf16.size());
}
BENCHMARK(BM_DecodeUtf16)->Unit(benchmark::kMillisecond);

void BM_ReadAllText(benchmark::State& state) {
  char folder[] = "/tmp/drill-bench-XXXXXX";
  if (::mkdtemp(folder) == nullptr) {
    state.SkipWithError("cannot make a temporary folder");
    return;
  }
  const FileName name = FileName::fromNative(std::string(folder) + "/bank.txt");
  if (!writeFileBytes(name, bank())) {
    state.SkipWithError("cannot write the bank file");
    std::filesystem::remove_all(folder);
    return;
  }
  for (auto _ : state) {
    const FileNumber file = openFile(name);
    benchmark::DoNotOptimize(readAllText(file));
    closeFile(file);
  }
  setBytes(state, bank().size());
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReadAllText)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace drill

BENCHMARK_MAIN();
