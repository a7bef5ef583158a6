// drillsheets-cli: generate sheets, mark a class, check a bank — from the command line.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "check/class_summary.h"
#include "check/review_file.h"
#include "core/codepage.h"
#include "core/file.h"
#include "core/local_time.h"
#include "core/number.h"
#include "core/settings.h"
#include "core/text_file.h"
#include "core/texts.h"
#include "core/tick_count.h"
#include "generate/bank_report.h"
#include "generate/make_sheet.h"
#include "generate/random_source.h"
#include "generate/sheet_format.h"

namespace drill {
namespace {

constexpr int kFound = 1;
constexpr int kUsage = 2;

// Messages go to the terminal in UTF-8.
void say(std::ostream& out, std::string_view inner) { out << innerToUtf8(inner) << '\n'; }

void sayFileError(std::string_view what, const FileName& file, const std::error_code& error) {
  say(std::cerr, concatText(what, file.toText(), " ", texts::reason, errorText(error)));
}

bool stderrIsTerminal() {
#ifdef _WIN32
  return _isatty(_fileno(stderr)) != 0;
#else
  return ::isatty(STDERR_FILENO) != 0;
#endif
}

// "生成习题 3/12" on standard error, once the work has taken more than a second, and
// only on a terminal.
class Progress {
 public:
  Progress(std::string_view what, size_t total)
      : what_(innerToUtf8(what)),
        total_(total),
        start_(std::chrono::steady_clock::now()),
        shown_(stderrIsTerminal()) {}
  ~Progress() { clear(); }
  void done(size_t count) {
    if (!shown_ || std::chrono::steady_clock::now() - start_ < std::chrono::seconds(1)) return;
    std::cerr << '\r' << what_ << ' ' << count << '/' << total_ << std::flush;
    drawn_ = true;
  }
  // Blanks the line, so that a message printed next starts on a clean line.
  void clear() {
    if (!drawn_) return;
    std::cerr << '\r' << std::string(what_.size() + 24, ' ') << '\r' << std::flush;
    drawn_ = false;
  }

 private:
  std::string what_;
  size_t total_;
  std::chrono::steady_clock::time_point start_;
  bool shown_;
  bool drawn_ = false;
};

// The window's settings boxes as options, each with the window's default.
struct SettingOptions {
  std::string separator = innerToUtf8(texts::defaultSeparator);
  std::string labels = innerToUtf8(texts::defaultLabels);
  std::string wrap = innerToUtf8(concatText(texts::defaultLeftWrap, ",", texts::defaultRightWrap));
  std::string letters = innerToUtf8(texts::defaultLetters);
  int32_t sheets = 1;
  int32_t questions = 30;

  void addTo(CLI::App& command, bool forGeneration) {
    command.add_option("--separator", separator, "题库分隔符")->capture_default_str();
    command.add_option("--labels", labels, "题标, 以\",\"分开")->capture_default_str();
    command.add_option("--wrap", wrap, "左右包裹答案符号, 以\",\"分开")->capture_default_str();
    command.add_option("--letters", letters, "答题格式, 以\",\"分开")->capture_default_str();
    if (forGeneration) {
      command.add_option("--sheets", sheets, "生成数")->capture_default_str();
      command.add_option("--questions", questions, "取题数")->capture_default_str();
    }
  }

  Settings settings() const {
    Settings s;
    s.separator = utf8ToInner(separator);
    s.labels = splitText(utf8ToInner(labels), ",");
    const Text wraps = utf8ToInner(wrap);
    const int32_t comma = findText(wraps, ",");
    s.leftWrap = comma < 1 ? wraps : midText(wraps, 1, comma - 1);
    s.rightWrap = comma < 1 ? Text() : midText(wraps, comma + 1, textLength(wraps));
    s.letters = splitText(utf8ToInner(letters), ",");
    s.sheetCount = sheets;
    s.questionsPerSheet = questions;
    return s;
  }
};

int runGenerate(const std::string& bankPath, const std::string& outFolder,
                std::optional<uint32_t> seed, const SettingOptions& options) {
  const FileName bankName = FileName::fromNative(bankPath);
  FileResult<TextFile> bank = readTextFile(bankName);
  if (!bank) {
    sayFileError(texts::cannotReadBank, bankName, bank.error());
    return kFound;
  }
  // The clock held still at the seed: the same bank, settings and seed give the same
  // sheets, so a lost sheet can be made again.
  const uint32_t tick = seed ? *seed : tickCount();
  if (!seed) say(std::cout, concatText(texts::cliSeedUsed, intToText(static_cast<int32_t>(tick))));
  RandomSource random([tick] { return tick; });

  const Settings settings = options.settings();
  const FileName folder = FileName::fromNative(outFolder);
  int status = 0;
  Progress progress(texts::cliProgressSheets,
                    static_cast<size_t>(std::max(settings.sheetCount, 0)));
  for (int64_t sheet = 1; sheet <= settings.sheetCount; ++sheet) {
    const int32_t number = static_cast<int32_t>(sheet);
    const SheetPlan plan = planSheet(bank.value(), settings, random);
    progress.clear();
    for (std::string_view line : plan.rejectedLines) {
      say(std::cerr, concatText(texts::tooFewAnswersTitle, " ", texts::copiedLine, line));
      status = kFound;
    }
    const FileName path = folder.child(FileName::fromText(sheetName(number)));
    const WriteResult written = writeSheetFile(plan, random, path);
    progress.clear();
    if (!written) {
      sayFileError(texts::cannotWriteSheet, path, written.error());
      return kFound;
    }
    say(std::cout, concatText(texts::cliSheetWritten, " ", path.toText()));
    progress.done(static_cast<size_t>(sheet));
  }
  return status;
}

int runMark(const std::string& keyPath, const std::vector<std::string>& sheetPaths,
            const std::optional<std::string>& summaryFolder, const SettingOptions& options) {
  const FileName keyName = FileName::fromNative(keyPath);
  FileResult<TextFile> key = readTextFile(keyName);
  if (!key) {
    sayFileError(texts::cannotReadKey, keyName, key.error());
    return kFound;
  }
  std::vector<FileName> sheets;
  for (const std::string& path : sheetPaths) sheets.push_back(FileName::fromNative(path));

  std::vector<SheetResult> results;
  {
    Progress progress(texts::cliProgressMarking, sheets.size());
    results = reviewSheetFiles(key.value(), sheets, options.settings(),
                               [&progress](size_t settled) { progress.done(settled); });
  }
  int status = 0;
  for (const SheetResult& result : results) {
    if (result.status == SheetStatus::Marked) {
      const SheetMarks& marks = result.marks;
      say(std::cout,
          concatText(result.path.toText(), " ", texts::cliScore,
                     intToText(marks.count(Outcome::Right)), "/", intToText(marks.inKey())));
      continue;
    }
    if (result.status != SheetStatus::AlreadyReviewed) status = kFound;
    say(result.status == SheetStatus::AlreadyReviewed ? std::cout : std::cerr,
        concatText(result.path.toText(), " ", describeFailure(result)));
  }
  if (summaryFolder) {
    const WrittenSummary summary =
        writeClassSummary(FileName::fromNative(*summaryFolder), classStatistics(results), results,
                          key.value(), localTimeNow());
    for (const FileName& written : {summary.pupils, summary.questions, summary.retry}) {
      if (!written.empty()) say(std::cout, concatText(texts::cliSummaryWritten, written.toText()));
    }
    for (const auto& [file, error] : summary.failures) {
      sayFileError(texts::cannotWriteSummary, file, error);
      status = kFound;
    }
  }
  return status;
}

int runCheck(const std::string& bankPath, const SettingOptions& options) {
  const FileName bankName = FileName::fromNative(bankPath);
  FileResult<TextFile> bank = readTextFile(bankName);
  if (!bank) {
    sayFileError(texts::cannotReadBank, bankName, bank.error());
    return kFound;
  }
  const BankFindings findings = findBankFaults(bank.value().lines(), options.settings());
  std::cout << innerToUtf8(formatBankReport(findings));
  if (findings.clean()) std::cout << '\n';
  return findings.clean() ? 0 : kFound;
}

int run(int argc, char** argv) {
  CLI::App app{"drillsheets-cli: 生成打乱习题, 批阅一个班的习题, 检查题库"};
  app.set_version_flag("--version", std::string("drillsheets-cli ") + DRILL_VERSION);
  app.require_subcommand(1);
  // A path such as "/home/x/bank.txt" (or one Wine passes on) is a file, not a
  // Windows-style "/option".
  app.allow_windows_style_options(false);

  SettingOptions options;

  std::string bankPath, outFolder = ".";
  std::optional<uint32_t> seed;
  CLI::App* generate = app.add_subcommand("generate", "从题库生成打乱的习题 打乱的习题[1..N].txt");
  generate->add_option("BANK", bankPath, "题库文件")->required();
  generate->add_option("--out", outFolder, "写入习题的文件夹")->capture_default_str();
  generate->add_option("--seed", seed, "随机种子; 同一题库、设置和种子生成同样的习题");
  options.addTo(*generate, true);

  std::string keyPath;
  std::vector<std::string> sheetPaths;
  std::optional<std::string> summaryFolder;
  CLI::App* mark = app.add_subcommand("mark", "按答案文件批阅习题, 写入批阅结果");
  mark->add_option("KEY", keyPath, "答案文件(题库)")->required();
  mark->add_option("SHEET", sheetPaths, "习题文件")->required();
  mark->add_option("--summary", summaryFolder, "在此文件夹写入班级汇总和错题重练题库");
  options.addTo(*mark, false);

  std::string checkPath;
  CLI::App* check = app.add_subcommand("check", "检查题库, 列出会出问题的行");
  check->add_option("BANK", checkPath, "题库文件")->required();
  options.addTo(*check, false);

  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return kUsage;
  }
  if (generate->parsed()) return runGenerate(bankPath, outFolder, seed, options);
  if (mark->parsed()) return runMark(keyPath, sheetPaths, summaryFolder, options);
  return runCheck(checkPath, options);
}

}  // namespace
}  // namespace drill

#ifdef _WIN32
// The arguments as the system holds them (UTF-16), turned into UTF-8, so that names and
// settings outside the ANSI code page survive.
int main() {
  int argc = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    std::string arg(static_cast<size_t>(size > 0 ? size - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, arg.data(), size, nullptr, nullptr);
    args.push_back(std::move(arg));
  }
  LocalFree(wide);
  SetConsoleOutputCP(CP_UTF8);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  return drill::run(argc, argv.data());
}
#else
int main(int argc, char** argv) { return drill::run(argc, argv); }
#endif
