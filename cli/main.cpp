// drillsheets-cli: generate sheets, mark a class, check or convert a bank — from the
// command line.
#include <CLI/CLI.hpp>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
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
#include "cli/open_document.h"
#include "cli/serve_command.h"
#include "convert/bank_file.h"
#include "core/codepage.h"
#include "core/file.h"
#include "core/local_time.h"
#include "core/number.h"
#include "core/settings.h"
#include "core/text_file.h"
#include "core/texts.h"
#include "core/tick_count.h"
#include "generate/import_report.h"
#include "generate/random_source.h"
#include "generate/sheet_run.h"
#include "report/class_documents.h"
#include "roster/roster.h"

namespace drill {
namespace {

constexpr int kFound = 1;
constexpr int kUsage = 2;

// Messages go to the terminal in UTF-8.
void say(std::ostream& out, std::string_view inner) { out << innerToUtf8(inner) << '\n'; }

// A usage error: the reason, then where the usage is told.
void sayUsage(std::string_view inner) {
  say(std::cerr, inner);
  say(std::cerr, texts::cliSeeHelp);
}

void sayFileError(std::string_view what, const FileName& file, std::string_view reason) {
  say(std::cerr, concatText(what, file.toText(), " ", texts::reason, reason));
}

void sayFileError(std::string_view what, const FileName& file, const std::error_code& error) {
  sayFileError(what, file, errorText(error));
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
  std::string sheets = innerToUtf8(texts::defaultSheetCount);
  std::string questions = innerToUtf8(texts::defaultQuestionCount);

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

  // The settings; the counts as checkCounts has read them.
  Settings settings() const {
    Settings s;
    s.separator = utf8ToInner(separator);
    s.labels = splitText(utf8ToInner(labels), ",");
    const Text wraps = utf8ToInner(wrap);
    const int32_t comma = findText(wraps, ",");
    s.leftWrap = comma < 1 ? wraps : midText(wraps, 1, comma - 1);
    s.rightWrap = comma < 1 ? Text() : midText(wraps, comma + 1, textLength(wraps));
    s.letters = splitText(utf8ToInner(letters), ",");
    s.sheetCount = sheetCount;
    s.questionsPerSheet = questionCount;
    return s;
  }

  // Reads --sheets and --questions as whole numbers and refuses the counts a run refuses
  // (runCountFault); false after saying why.
  bool checkCounts() {
    if (!readCount("--sheets", sheets, sheetCount) ||
        !readCount("--questions", questions, questionCount)) {
      return false;
    }
    switch (runCountFault(sheetCount, questionCount)) {
      case CountFault::None:
        return true;
      case CountFault::NoSheet:
        sayUsage(concatText(texts::cliNoSheet, utf8ToInner(sheets)));
        return false;
      case CountFault::NegativeQuestions:
        sayUsage(concatText(texts::cliNegativeQuestions, utf8ToInner(questions)));
        return false;
    }
    return false;
  }

 private:
  static bool readCount(std::string_view option, const std::string& text, int32_t& count) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, count);
    if (text.empty() || error != std::errc() || stop != end) {
      sayUsage(concatText(texts::cliNotNumber, option, " ", utf8ToInner(text)));
      return false;
    }
    return true;
  }

  int32_t sheetCount = 0;
  int32_t questionCount = 0;
};

// Tells a run on the terminal: sheets written on standard output, lines left out and a
// sheet that cannot be written on standard error, the progress in between.
class TerminalRunReport : public SheetRunListener {
 public:
  TerminalRunReport(size_t sheets, bool overwrite)
      : progress_(texts::cliProgressSheets, sheets), overwrite_(overwrite) {}

  // Sheets with a pupil's work are replaced only with --overwrite; else they are named.
  bool replaceSheetsWithWork(std::span<const FileName> sheets) override {
    if (overwrite_) return true;
    say(std::cerr, texts::cliKeptWork);
    for (const FileName& sheet : sheets) say(std::cerr, sheet.toText());
    return false;
  }
  void sheetUnreadable(const FileName& path, const std::error_code& error) override {
    sayFileError(texts::cannotCheckSheet, path, error);
  }

  void linesLeftOut(int32_t, std::span<const std::string_view> lines) override {
    progress_.clear();
    for (std::string_view line : lines) {
      say(std::cerr, concatText(texts::tooFewAnswersTitle, " ", texts::copiedLine, line));
    }
    linesLeftOut_ = true;
  }
  void sheetWritten(int32_t number, const FileName& path) override {
    progress_.clear();
    say(std::cout, concatText(texts::cliSheetWritten, " ", path.toText()));
    progress_.done(static_cast<size_t>(number));
  }
  void sheetNotWritten(int32_t, const FileName& path, const std::error_code& error) override {
    progress_.clear();
    sayFileError(texts::cannotWriteSheet, path, error);
  }

  bool anyLineLeftOut() const { return linesLeftOut_; }

 private:
  Progress progress_;
  bool overwrite_;
  bool linesLeftOut_ = false;
};

// Reads a bank or key (a paper, a spreadsheet or an Aiken file is converted), after
// saying on standard error what the conversion could not take; nullopt after saying
// why the file cannot be read, or what document it is instead of a bank.
std::optional<BankFile> readBank(std::string_view cannotRead, const FileName& name,
                                 const Settings& settings) {
  // Only a converted file's report is told here: a bank in our line format needs no look
  // for options that name others by letter.
  FileResult<BankFile> read = readBankFile(name, settings, LetterOptions::Skipped);
  if (!read) {
    sayFileError(cannotRead, name, read.error());
    return std::nullopt;
  }
  const ConvertedBank& conversion = read.value().conversion;
  if (conversion.format != BankFormat::Lines)
    std::cerr << innerToUtf8(formatConvertReport(conversion));
  // A Word file or another document holds no bank: the report said what to do.
  if (conversion.format == BankFormat::Document) return std::nullopt;
  return std::move(read.value());
}

// The folder as the system names it, for creating it.
std::filesystem::path systemPath(const std::string& utf8) {
#ifdef _WIN32
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
#else
  return std::filesystem::path(utf8);
#endif
}

// Makes the folder to write in, with its parents, as a file manager would; false after
// saying why it cannot be made.
bool makeFolder(const std::string& path) {
  std::error_code made;
  std::filesystem::create_directories(systemPath(path), made);
  if (made) sayFileError(texts::cannotMakeFolder, FileName::fromNative(path), made);
  return !made;
}

// Reads a class list, saying how many pupils it holds on standard output and what needs
// the teacher's eye on standard error; nullopt after saying why the file cannot be read
// (an Excel workbook picked as it is, too).
std::optional<std::vector<Pupil>> readClassList(const std::string& path) {
  const FileName name = FileName::fromNative(path);
  const FileResult<Bytes> bytes = readFileBytes(name);
  if (!bytes) {
    sayFileError(texts::cannotReadRoster, name, bytes.error());
    return std::nullopt;
  }
  Roster roster = readRoster(bytes.value());
  if (roster.document) {
    sayFileError(texts::cannotReadRoster, name, documentAdvice(*roster.document));
    return std::nullopt;
  }
  say(std::cout, rosterSummary(roster));
  std::cerr << innerToUtf8(formatRosterProblems(roster.problems));
  return std::move(roster.pupils);
}

// What generate is asked besides the settings.
struct GenerateRequest {
  std::string bankPath, outFolder;
  std::optional<uint32_t> seed;
  bool overwrite = false;
  std::optional<std::string> rosterPath;  // one sheet per pupil of this list
  bool print = false;                     // the print version beside the sheets
};

int runGenerate(const GenerateRequest& request, const SettingOptions& options) {
  const auto& [bankPath, outFolder, seed, overwrite, rosterPath, print] = request;
  const Settings settings = options.settings();
  std::optional<BankFile> bank =
      readBank(texts::cannotReadBank, FileName::fromNative(bankPath), settings);
  if (!bank) return kFound;
  RunSheets sheets = RunSheets::numbered(settings.sheetCount);
  if (rosterPath) {
    std::optional<std::vector<Pupil>> pupils = readClassList(*rosterPath);
    if (!pupils) return kFound;
    // A list of no pupil makes no sheet: that is no success.
    if (pupils->empty()) return kFound;
    sheets = RunSheets::forPupils(std::move(*pupils));
  }
  const FileName folder = FileName::fromNative(outFolder);
  if (!makeFolder(outFolder)) return kFound;
  // The clock held still at the seed: the same bank, settings and seed give the same
  // sheets, so a lost sheet can be made again.
  const uint32_t tick = seed ? *seed : tickCount();
  if (!seed) say(std::cout, concatText(texts::cliSeedUsed, intToText(static_cast<int32_t>(tick))));
  RandomSource random([tick] { return tick; });

  TerminalRunReport report(static_cast<size_t>(sheets.count()), overwrite);
  if (writeSheetRun(bank->bank, settings, random, folder, sheets, report) != RunEnd::Done) {
    return kFound;
  }
  if (print && sheets.count() > 0) {
    const FileResult<std::optional<FileName>> written =
        writeRunPrint(bank->bank, settings, folder, sheets);
    if (!written) {
      sayFileError(texts::cannotWritePrint,
                   folder.child(FileName::fromText(concatText(texts::printFileStem, ".html"))),
                   written.error());
      return kFound;
    }
    say(std::cout, written.value() ? concatText(texts::printFileWritten, written.value()->toText())
                                   : Text(texts::printTooLong));
  }
  return report.anyLineLeftOut() || !bank->conversion.skipped.empty() ? kFound : 0;
}

// Tells how one sheet went: on standard output when all is well, on standard error
// otherwise. True when the sheet leaves the run clean: marked with every question found
// in the key, or left alone because it was marked before.
bool tellSheet(const SheetResult& result) {
  const Text line = concatText(result.path.toText(), " ", describeStatus(result));
  switch (result.status) {
    case SheetStatus::Marked:
      say(std::cout, concatText(result.path.toText(), " ", scoreText(result.marks)));
      // Questions that could not be marked are named, and the run does not pass as clean.
      if (result.marks.count(Outcome::NotInKey) == 0) return true;
      say(std::cerr, concatText(result.path.toText(), " ", texts::someNotInKey,
                                result.marks.notInKeyNumbers()));
      return false;
    case SheetStatus::AlreadyReviewed:
      say(std::cout, line);
      return true;
    case SheetStatus::Empty:
    case SheetStatus::NoQuestionInKey:
    case SheetStatus::Unreadable:
    case SheetStatus::Unwritable:
      say(std::cerr, line);
      return false;
  }
  return false;
}

int runMark(const std::string& keyPath, const std::vector<std::string>& sheetPaths,
            const std::optional<std::string>& summaryFolder, bool openReport,
            const std::optional<std::string>& rosterPath, const SettingOptions& options) {
  const Settings settings = options.settings();
  std::vector<Pupil> roster;
  if (rosterPath) {
    std::optional<std::vector<Pupil>> pupils = readClassList(*rosterPath);
    if (!pupils) return kFound;
    roster = std::move(*pupils);
  }
  std::optional<BankFile> read =
      readBank(texts::cannotReadKey, FileName::fromNative(keyPath), settings);
  if (!read) return kFound;
  const TextFile& key = read->bank;
  std::vector<FileName> sheets;
  for (const std::string& path : sheetPaths) sheets.push_back(FileName::fromNative(path));

  std::vector<SheetResult> results;
  {
    Progress progress(texts::cliProgressMarking, sheets.size());
    results = reviewSheetFiles(key, sheets, settings,
                               [&progress](size_t settled) { progress.done(settled); });
  }
  int status = read->conversion.skipped.empty() ? 0 : kFound;
  for (const SheetResult& result : results) {
    if (!tellSheet(result)) status = kFound;
  }
  if (summaryFolder && !makeFolder(*summaryFolder)) {
    status = kFound;
  } else if (summaryFolder) {
    const WrittenSummary summary = writeClassSummary(
        FileName::fromNative(*summaryFolder), classStatistics(results), results, key,
        localTimeNow(), classDocuments, FileName::fromNative(keyPath), roster);
    for (const FileName& written : writtenFiles(summary)) {
      say(std::cout, concatText(texts::cliSummaryWritten, written.toText()));
    }
    for (const auto& [file, error] : summary.failures) {
      sayFileError(texts::cannotWriteSummary, file, error);
      status = kFound;
    }
    // The report page comes first among the further files.
    if (openReport && !summary.documents.empty() && !openWithDesktop(summary.documents.front())) {
      say(std::cerr, concatText(texts::cliCannotOpen, summary.documents.front().toText()));
      status = kFound;
    }
  }
  return status;
}

int runCheck(const std::string& bankPath, const SettingOptions& options) {
  const FileName bankName = FileName::fromNative(bankPath);
  const Settings settings = options.settings();
  FileResult<BankFile> bank = readBankFile(bankName, settings);
  if (!bank) {
    sayFileError(texts::cannotReadBank, bankName, bank.error());
    return kFound;
  }
  const ImportReport report = importReport(bank.value(), settings);
  std::cout << innerToUtf8(report.text);
  if (!report.text.ends_with('\n')) std::cout << '\n';
  return report.clean ? 0 : kFound;
}

// Writes the bank of IN in our line format (convertedFileBytes) to OUT, which must not
// exist yet; without OUT, beside IN under convertedBankName, taking the first attempt
// whose name is free. Prints the conversion report; for a file in our line format (or
// in no format found) the bank's report, as `check` prints it, so that a file the
// teacher took for a paper does not pass for a bank. Exit status 1 when a question could
// not be taken or a line holds a fault, when there is nothing to write, or when the bank
// cannot be written.
int runConvert(const std::string& inPath, const std::optional<std::string>& outPath,
               const SettingOptions& options) {
  const FileName inName = FileName::fromNative(inPath);
  FileResult<BankFile> read = readBankFile(inName, options.settings());
  if (!read) {
    sayFileError(texts::cannotReadBank, inName, read.error());
    return kFound;
  }
  const BankFile& bank = read.value();
  bool clean = bank.conversion.skipped.empty();
  if (bank.conversion.format == BankFormat::Lines) {
    const ImportReport report = importReport(bank, options.settings());
    std::cout << innerToUtf8(report.text);
    clean = report.clean;
  } else {
    std::cout << innerToUtf8(formatConvertReport(bank.conversion));
  }
  if (bank.bank.lines().empty()) {
    say(std::cerr, concatText(texts::cliNothingConverted, inName.toText()));
    return kFound;
  }
  const Bytes bytes = convertedFileBytes(bank.bank.text());
  // A name that exists is never written over: OUT is refused, the name beside IN moves on.
  constexpr int32_t kAttempts = 1000;
  for (int32_t attempt = 1; attempt <= kAttempts; ++attempt) {
    const FileName outName =
        outPath ? FileName::fromNative(*outPath) : convertedBankName(inName, attempt);
    const WriteResult written = writeNewFileBytes(outName, bytes);
    if (written) {
      say(std::cout, concatText(texts::cliBankWritten, outName.toText()));
      return clean ? 0 : kFound;
    }
    if (written.error() != std::errc::file_exists) {
      sayFileError(texts::cannotWriteBank, outName, written.error());
      return kFound;
    }
    if (outPath || attempt == kAttempts) {
      say(std::cerr, concatText(texts::cliBankExists, outName.toText()));
      return kFound;
    }
  }
  return kFound;
}

// A parse error of CLI11 in the program's own words: an option without its value, or
// else CLI11's own account after a Chinese lead.
Text parseErrorText(const CLI::ParseError& error) {
  const std::string what = error.what();
  if (error.get_name() == "ArgumentMismatch") {
    return concatText(texts::cliBadOption, utf8ToInner(what.substr(0, what.find(':'))));
  }
  return concatText(texts::cliUsageError, utf8ToInner(what));
}

// The arguments no option or subcommand took; empty when there are none.
std::vector<std::string> unexpectedArguments(const CLI::App& app) {
  std::vector<std::string> left = app.remaining();
  for (const CLI::App* command : app.get_subcommands()) {
    for (const std::string& arg : command->remaining()) left.push_back(arg);
  }
  return left;
}

// --seed as a whole number from 0 to 4294967295; nullopt for anything else. Read here,
// not by CLI11, so that the usage error is told in the program's words.
std::optional<uint32_t> readSeed(const std::string& text) {
  uint32_t seed = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, seed);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return seed;
}

int run(int argc, char** argv) {
  CLI::App app{"drillsheets-cli: 生成打乱习题, 批阅一个班的习题, 检查或转换题库"};
  app.set_version_flag("--version", std::string("drillsheets-cli ") + DRILL_VERSION);
  // A path such as "/home/x/bank.txt" (or one Wine passes on) is a file, not a
  // Windows-style "/option".
  app.allow_windows_style_options(false);
  // Missing and unexpected arguments are found below, and told in Chinese.
  app.require_subcommand(0, 1);
  app.allow_extras();

  SettingOptions options;

  GenerateRequest request;
  request.outFolder = ".";
  std::string& bankPath = request.bankPath;
  std::optional<std::string> seedText;
  CLI::App* generate = app.add_subcommand("generate", "从题库生成打乱的习题 打乱的习题[1..N].txt");
  generate->add_option("BANK", bankPath, "题库文件");
  generate->add_option("--out", request.outFolder, "写入习题的文件夹, 没有时建立")
      ->capture_default_str();
  generate->add_option("--seed", seedText, "随机种子; 同一题库、设置和种子生成同样的习题");
  generate->add_flag("--overwrite", request.overwrite, "替换已有学生答案或批阅结果的习题");
  generate->add_option("--roster", request.rosterPath,
                       "班级名单: 每人一份 打乱的习题[姓名].txt, 不看 --sheets");
  generate->add_flag("--print", request.print, "在习题旁写入打印版 打乱的习题-打印.html (含答案)");
  options.addTo(*generate, true);

  std::string keyPath;
  std::vector<std::string> sheetPaths;
  std::optional<std::string> summaryFolder;
  CLI::App* mark = app.add_subcommand("mark", "按答案文件批阅习题, 写入批阅结果");
  mark->add_option("KEY", keyPath, "答案文件(题库)");
  mark->add_option("SHEET", sheetPaths, "习题文件");
  mark->add_option("--summary", summaryFolder,
                   "在此文件夹写入班级汇总、班级报告、汇总表格和错题重练题库");
  bool openReport = false;
  mark->add_flag("--open", openReport, "写入后打开班级报告(需要 --summary)");
  std::optional<std::string> markRoster;
  mark->add_option("--roster", markRoster, "班级名单: 汇总按名单顺序, 没交的学生列为未交");
  options.addTo(*mark, false);

  std::string checkPath;
  CLI::App* check = app.add_subcommand("check", "检查题库, 列出会出问题的行");
  check->add_option("BANK", checkPath, "题库文件");
  options.addTo(*check, false);
  std::string convertPath;
  std::optional<std::string> convertOut;
  CLI::App* convert =
      app.add_subcommand("convert", "把编号试卷、表格或Aiken文件转换为题库格式, 不覆盖已有文件");
  convert->add_option("IN", convertPath, "要转换的文件");
  convert->add_option("OUT", convertOut, "写入的题库文件; 不给时为 IN-题库.txt");
  options.addTo(*convert, false);
  ServeOptions serveOptions;
  CLI::App* serve = addServeCommand(app, serveOptions);
  options.addTo(*serve, false);
  for (CLI::App* command : {generate, mark, check, convert}) command->allow_extras();

  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    sayUsage(parseErrorText(e));
    return kUsage;
  }
  if (const std::vector<std::string> left = unexpectedArguments(app); !left.empty()) {
    Text list;
    for (const std::string& arg : left)
      list += concatText(list.empty() ? "" : " ", utf8ToInner(arg));
    sayUsage(concatText(texts::cliUnexpected, list));
    return kUsage;
  }
  auto missing = [](std::string_view name) {
    sayUsage(concatText(texts::cliMissingArgument, name));
    return kUsage;
  };
  // A value that is itself an option ("--summary --roster 名单.txt") is a value left
  // out, not a folder or file of that name.
  auto isOption = [](const std::optional<std::string>& value) {
    return value && value->starts_with("--");
  };
  if (generate->parsed()) {
    if (bankPath.empty()) return missing("BANK");
    if (request.outFolder.starts_with("--")) return missing("--out");
    if (isOption(request.rosterPath)) return missing("--roster");
    if (!options.checkCounts()) return kUsage;
    std::optional<uint32_t>& seed = request.seed;
    if (seedText) {
      seed = readSeed(*seedText);
      if (!seed) {
        sayUsage(concatText(texts::cliNotNumber, "--seed ", utf8ToInner(*seedText)));
        return kUsage;
      }
    }
    return runGenerate(request, options);
  }
  if (mark->parsed()) {
    if (keyPath.empty()) return missing("KEY");
    if (sheetPaths.empty()) return missing("SHEET");
    if (isOption(summaryFolder)) return missing("--summary");
    if (isOption(markRoster)) return missing("--roster");
    return runMark(keyPath, sheetPaths, summaryFolder, openReport, markRoster, options);
  }
  if (check->parsed()) {
    if (checkPath.empty()) return missing("BANK");
    return runCheck(checkPath, options);
  }
  if (convert->parsed()) {
    if (convertPath.empty()) return missing("IN");
    return runConvert(convertPath, convertOut, options);
  }
  if (serve->parsed()) {
    std::vector<Pupil> roster;
    if (serveOptions.rosterPath) {
      std::optional<std::vector<Pupil>> pupils = readClassList(*serveOptions.rosterPath);
      if (!pupils) return 1;
      roster = std::move(*pupils);
    }
    return runServe(serveOptions, options.settings(), std::move(roster));
  }
  sayUsage(texts::cliNoCommand);
  return kUsage;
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
