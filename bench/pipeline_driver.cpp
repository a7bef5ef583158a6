// The program's own pipeline on the command line, one step per run, for timing whole runs
// against other tools (bench/compare_with_shuf.sh). Each step goes through the functions
// the window's clicks use; nothing is timed here.
//
//   pipeline_driver make-bank LINES BANK      a code-page-936 bank like a real one
//   pipeline_driver report BANK               导入题目: read the bank, the import report
//   pipeline_driver generate BANK SHEET       导入题目 then 生成习题: read, report, draw,
//                                             format and write one sheet of the whole bank
//   pipeline_driver answer BANK SHEET OUT     the sheet answered, four in five right
//   pipeline_driver answer BANK SHEET OUT mostly-wrong
//                                             the same, three in four wrong
//   pipeline_driver mark BANK SHEET           核对答案: mark the sheet against the bank
//   pipeline_driver warm-memory MB            touches MB megabytes of fresh memory and
//                                             gives them back (see compare_with_shuf.sh)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "check/review_file.h"
#include "core/codepage.h"
#include "core/file.h"
#include "core/memory_hint.h"
#include "core/number.h"
#include "core/settings.h"
#include "core/text_file.h"
#include "core/tick_count.h"
#include "generate/bank_report.h"
#include "generate/make_sheet.h"
#include "generate/random_source.h"

namespace drill {
namespace {

int fail(std::string_view what, const FileName& name, const std::error_code& error) {
  std::fprintf(stderr, "%.*s %s: %s\n", static_cast<int>(what.size()), what.data(),
               name.native().c_str(), error.message().c_str());
  return 1;
}

// About 61 bytes a line, as in real banks: a Chinese question with its number, so that
// every question is different, and four Chinese answers.
int makeBank(int64_t lines, const FileName& bank) {
  const Text question = utf8ToCp936("题:下列哪个是对的?");
  const Text first = utf8ToCp936("第");
  const Text answers[4] = {utf8ToCp936("北京"), utf8ToCp936("上海"), utf8ToCp936("广州"),
                           utf8ToCp936("深圳")};
  Bytes bytes;
  bytes.reserve(static_cast<size_t>(lines) * 62);
  for (int64_t i = 0; i < lines; ++i) {
    bytes += first;
    bytes += std::to_string(1000000 + i);
    bytes += question;
    const std::string tail = std::to_string(10 + i % 90);
    for (const Text& answer : answers) {
      bytes += "//";
      bytes += answer;
      bytes += tail;
    }
    bytes += "\r\n";
  }
  const WriteResult written = writeFileBytes(bank, bytes);
  return written ? 0 : fail("cannot write", bank, written.error());
}

// 导入题目 as far as the bank goes: the file read whole, and the report on it.
int report(const FileName& bankName) {
  const FileResult<TextFile> bank = readTextFile(bankName);
  if (!bank) return fail("cannot read", bankName, bank.error());
  const Text text = bankReport(bank.value().lines(), Settings());
  std::printf("%s\n", cp936ToUtf8(text).c_str());
  return 0;
}

// 导入题目 and then 生成习题 with the draw count the import leaves: the bank read and
// reported on, then one sheet of the whole bank drawn, formatted and written in parts
// as the click does it.
int generate(const FileName& bankName, const FileName& sheetName) {
  const FileResult<TextFile> bank = readTextFile(bankName);
  if (!bank) return fail("cannot read", bankName, bank.error());
  // The report the import shows; it is never empty, and using it keeps the call.
  if (bankReport(bank.value().lines(), Settings()).empty()) return 1;
  Settings settings;
  settings.questionsPerSheet = static_cast<int32_t>(bank.value().lines().size());
  RandomSource random(tickCount);
  const SheetPlan plan = planSheet(bank.value(), settings, random);
  const WriteResult written = writeSheetFile(plan, random, sheetName);
  if (!written) return fail("cannot write", sheetName, written.error());
  std::printf("%zu questions, %zu lines left out\n",
              plan.drawnLines.size() - plan.rejectedLines.size(), plan.rejectedLines.size());
  return 0;
}

// Fills every bracket of the sheet with the letter of the bank's correct answer, and
// every fifth one with the letter after it, so that the review header lists wrong
// answers too; `mostlyWrong`: three in four with the letter after it, so that the header
// lists three quarters of the questions.
int answer(const FileName& bankName, const FileName& sheetName, const FileName& outName,
           bool mostlyWrong) {
  const FileResult<TextFile> bank = readTextFile(bankName);
  if (!bank) return fail("cannot read", bankName, bank.error());
  const FileResult<TextFile> sheet = readTextFile(sheetName);
  if (!sheet) return fail("cannot read", sheetName, sheet.error());

  std::unordered_map<std::string_view, std::string_view> correct;
  correct.reserve(bank.value().lines().size());
  for (std::string_view line : bank.value().lines()) {
    const size_t first = line.find("//");
    const size_t second = line.find("//", first + 2);
    correct.emplace(line.substr(0, first), line.substr(first + 2, second - first - 2));
  }

  const std::span<const std::string_view> lines = sheet.value().lines();
  Bytes out;
  out.reserve(sheet.value().text().size() + lines.size());
  for (size_t i = 0; i + 1 < lines.size(); i += 2) {
    const std::string_view questionLine = lines[i];
    const std::string_view options = lines[i + 1];
    const size_t colon = questionLine.find(':');
    const std::string_view question =
        questionLine.substr(colon + 1, questionLine.size() - colon - 3);  // without "()"
    const std::string_view right = correct[question];
    char letter = '?';
    for (char label = 'A'; label <= 'D'; ++label) {
      const std::string option = std::string(1, label) + ":" + std::string(right) + "  ";
      if (options.find(option) != std::string_view::npos) letter = label;
    }
    const bool wrong = mostlyWrong ? i / 2 % 4 != 0 : i / 2 % 5 == 4;
    if (wrong) letter = static_cast<char>('A' + (letter - 'A' + 1) % 4);
    out.append(questionLine.substr(0, questionLine.size() - 1));
    out.push_back(letter);
    out.append(")\r\n");
    out.append(options);
    out.append("\r\n");
  }
  const WriteResult written = writeFileBytes(outName, out);
  return written ? 0 : fail("cannot write", outName, written.error());
}

// 核对答案 on one sheet: the key read and indexed, the sheet marked and rewritten.
int mark(const FileName& bankName, const FileName& sheetName) {
  const FileResult<TextFile> key = readTextFile(bankName);
  if (!key) return fail("cannot read", bankName, key.error());
  const std::vector<SheetResult> results =
      reviewSheetFiles(key.value(), {&sheetName, 1}, Settings());
  const SheetResult& result = results.front();
  if (result.status != SheetStatus::Marked) {
    std::fprintf(stderr, "not marked: %s\n", cp936ToUtf8(describeStatus(result)).c_str());
    return 1;
  }
  std::printf("score %d/%d\n", result.marks.count(Outcome::Right), result.marks.total());
  return 0;
}

// Touches `megabytes` of fresh memory and gives it back, so that the memory the next
// process takes has been in use a moment ago. Some virtual machines (Firecracker with
// free page reporting, as on the build machine) hand memory that was free for a few
// seconds back to their host, and its next first touch then costs twenty times and more
// what it does on a machine of its own.
int warmMemory(size_t megabytes) {
  const size_t bytes = megabytes << 20;
  std::vector<char> memory;
  reserveOnHugePages(memory, bytes);
  memory.resize(bytes);  // written through, as zeros
  return memory[bytes / 2];
}

int usage() {
  std::fprintf(stderr,
               "usage: pipeline_driver make-bank LINES BANK | report BANK | generate BANK SHEET"
               " | answer BANK SHEET OUT [mostly-wrong] | mark BANK SHEET | warm-memory MB\n");
  return 2;
}

}  // namespace
}  // namespace drill

int main(int argc, char** argv) {
  using drill::FileName;
  if (argc < 3) return drill::usage();
  const std::string_view step = argv[1];
  auto name = [&](int i) { return FileName::fromNative(argv[i]); };
  if (step == "make-bank" && argc == 4) return drill::makeBank(std::atoll(argv[2]), name(3));
  if (step == "report" && argc == 3) return drill::report(name(2));
  if (step == "generate" && argc == 4) return drill::generate(name(2), name(3));
  if (step == "answer" && argc == 5) return drill::answer(name(2), name(3), name(4), false);
  if (step == "answer" && argc == 6 && std::string_view(argv[5]) == "mostly-wrong") {
    return drill::answer(name(2), name(3), name(4), true);
  }
  if (step == "mark" && argc == 4) return drill::mark(name(2), name(3));
  if (step == "warm-memory" && argc == 3)
    return drill::warmMemory(std::strtoull(argv[2], nullptr, 10));
  return drill::usage();
}
