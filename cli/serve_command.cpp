// drillsheets-cli serve; see serve_command.h.
#include "cli/serve_command.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>

#include "check/class_statistics.h"
#include "check/class_summary.h"
#include "convert/bank_file.h"
#include "core/codepage.h"
#include "core/file.h"
#include "core/local_time.h"
#include "core/number.h"
#include "core/texts.h"
#include "core/tick_count.h"
#include "live/class_address.h"
#include "live/class_server.h"
#include "live/live_class.h"
#include "report/class_documents.h"

namespace drill {
namespace {

std::atomic<bool> stopRequested{false};

// Given C linkage because it is handed to std::signal; it only sets the flag, and all the ending
// work is left to the main thread's loop in runServe.
extern "C" void requestStop(int) { stopRequested = true; }

// One line in UTF-8; lines from the server's threads never mix.
std::mutex sayMutex;
// Turns the inner text into UTF-8 and writes it under sayMutex, so listener calls from the
// server's threads and the main thread's lines never interleave; std::endl flushes, so each line
// shows at once.
void sayLine(std::ostream& out, std::string_view inner) {
  std::lock_guard lock(sayMutex);
  out << innerToUtf8(inner) << std::endl;
}

// Parses all of `text` as T with std::from_chars. Empty text, a parse error or overflow, or
// characters left over give nullopt. Example: "8080" gives 8080; "80x" stops at 'x', so stop !=
// end and it fails; " 80" fails because from_chars skips no blanks; "-1" as uint32_t fails.
template <typename T>
std::optional<T> readWhole(const std::string& text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// The class told on the terminal: each pupil who hands in with the score, the status
// line after every change, and a sheet that could not be saved on standard error.
class TerminalClassReport : public LiveClassListener {
 public:
  // Entering only reprints the class status; the pupil's name is not shown.
  void pupilEntered(std::string_view, ClassCounts counts) override {
    sayLine(std::cout, classStatusText(counts));
  }
  void handedIn(std::string_view pupil, const SheetResult& result, ClassCounts counts) override {
    sayLine(std::cout, concatText(texts::liveHandedIn, pupil, " ", scoreText(result.marks)));
    sayLine(std::cout, classStatusText(counts));
  }
  // Goes to standard error; the class runs on, and the pupil's result is still counted by
  // LiveClass.
  void notSaved(std::string_view pupil, const FileName& path,
                const std::error_code& error) override {
    sayLine(std::cerr, concatText(texts::liveNotSaved, pupil, " ", path.toText(), " ",
                                  texts::reason, errorText(error)));
  }
};

}  // namespace

// Every option is kept as a string so that runServe can parse it and give its own usage error with
// status 2; allow_extras keeps CLI11 from rejecting arguments this subcommand does not declare.
CLI::App* addServeCommand(CLI::App& app, ServeOptions& options) {
  CLI::App* serve =
      app.add_subcommand("serve", "课堂练习: 学生在浏览器中答题, 交卷即批阅; Ctrl-C 结束");
  serve->add_option("BANK", options.bankPath, "题库文件");
  serve->add_option("--questions", options.questions, "取题数");
  serve->add_option("--port", options.port, "端口; 被占用时试后面的十个")->capture_default_str();
  serve->add_option("--out", options.outFolder, "写入习题和汇总的文件夹, 没有时建立")
      ->capture_default_str();
  serve->add_option("--seed", options.seed, "随机种子");
  serve->add_option("--roster", options.rosterPath, "班级名单: 学生从名单中选自己的名字");
  serve->add_option("--listen", options.listen, "只在这个IPv4地址上接受学生, 例如 127.0.0.1")
      ->capture_default_str();
  serve->allow_extras();
  return serve;
}

// Checks run in order: arguments (status 2), then the bank and the folder (status 1), before any
// port is opened. So a bad argument never leaves a folder made or a server started.
int runServe(const ServeOptions& options, Settings settings, std::vector<Pupil> roster) {
  auto usage = [](std::string_view inner) {
    sayLine(std::cerr, inner);
    sayLine(std::cerr, texts::cliSeeHelp);
    return 2;
  };
  if (options.bankPath.empty()) return usage(concatText(texts::cliMissingArgument, "BANK"));
  const std::string questions =
      options.questions.empty() ? innerToUtf8(texts::defaultQuestionCount) : options.questions;
  const std::optional<int32_t> questionCount = readWhole<int32_t>(questions);
  // Zero passes this check; only non-numbers and negative counts are refused.
  if (!questionCount || *questionCount < 0) {
    return usage(concatText(texts::cliNotNumber, "--questions ", utf8ToInner(questions)));
  }
  const std::optional<int> port = readWhole<int>(options.port);
  if (!port || *port < 1 || *port > 65535) {
    return usage(concatText(texts::cliNotNumber, "--port ", utf8ToInner(options.port)));
  }
  std::optional<uint32_t> seed;
  if (options.seed) {
    seed = readWhole<uint32_t>(*options.seed);
    if (!seed) return usage(concatText(texts::cliNotNumber, "--seed ", utf8ToInner(*options.seed)));
  }
  settings.questionsPerSheet = *questionCount;

  const FileName bankName = FileName::fromNative(options.bankPath);
  FileResult<BankFile> read = readBankFile(bankName, settings);
  if (!read) {
    sayLine(std::cerr, concatText(texts::cannotReadBank, bankName.toText(), " ", texts::reason,
                                  errorText(read.error())));
    return 1;
  }
  // A Word, PDF or picture file reads without error but gives no lines, so it is refused here with
  // the advice text instead of serving an empty bank.
  if (read.value().conversion.format == BankFormat::Document) {
    sayLine(std::cerr, concatText(texts::cannotReadBank, bankName.toText(), " ", texts::reason,
                                  documentAdvice(read.value().conversion.document)));
    return 1;
  }
  std::error_code made;
#ifdef _WIN32
  // On Windows the UTF-8 bytes of --out go through std::u8string so that the path is built from
  // UTF-8, not the ANSI code page; a folder that already exists sets no error.
  std::filesystem::create_directories(
      std::filesystem::path(std::u8string(options.outFolder.begin(), options.outFolder.end())),
      made);
#else
  std::filesystem::create_directories(options.outFolder, made);
#endif
  const FileName folder = FileName::fromNative(options.outFolder);
  if (made) {
    sayLine(std::cerr, concatText(texts::cannotMakeFolder, folder.toText(), " ", texts::reason,
                                  errorText(made)));
    return 1;
  }

  const uint32_t tick = seed ? *seed : tickCount();
  TerminalClassReport report;
  LiveClassSetup setup;
  setup.bank = std::make_shared<const TextFile>(std::move(read.value().bank));
  setup.settings = settings;
  setup.folder = folder;
  setup.roster = roster;
  // A held seed makes the same sheets in the same order of entering, as generate does.
  setup.clock = seed ? RandomSource::Clock([tick] { return tick; })
                     : RandomSource::Clock([] { return tickCount(); });
  // LiveClass keeps `report` as its listener; `report` is declared first, so it is destroyed after
  // `live`.
  LiveClass live(std::move(setup), report);
  ClassServer server(live);
  ClassServerOptions serverOptions;
  serverOptions.firstPort = *port;
  serverOptions.host = options.listen;
  // Returns the port actually bound, or 0 when none of firstPort through firstPort + portsTried -
  // 1 could be had; that range is what the error line prints.
  const int listening = server.start(serverOptions);
  if (listening == 0) {
    sayLine(std::cerr, concatText(texts::liveNoPort, intToText(*port), "-",
                                  intToText(*port + serverOptions.portsTried - 1)));
    return 1;
  }

  // Installed only once the server listens, so Ctrl-C during bank reading or port search ends the
  // process the default way, with nothing written.
  std::signal(SIGINT, requestStop);
  std::signal(SIGTERM, requestStop);
  if (const std::vector<FileName> earlier = live.earlierWork(); !earlier.empty()) {
    sayLine(std::cout, texts::liveEarlierWorkNote);
    for (const FileName& sheet : earlier) sayLine(std::cout, sheet.toText());
  }
  // The bound port differs from --port only when the asked one was taken and a later one was used.
  if (listening != *port)
    sayLine(std::cout, concatText(texts::livePortTaken, intToText(listening)));
  sayLine(std::cout, texts::liveAddresses);
  for (const std::string& address : server.addresses()) sayLine(std::cout, address);
  sayLine(std::cout, texts::liveQrCode);
  sayLine(std::cout, qrCodeText(server.addresses().front()));
  sayLine(std::cout, texts::liveTeacherPage);
  sayLine(std::cout, classAddress("127.0.0.1", listening) + server.teacherPath().substr(1));
  sayLine(std::cout, classStatusText(live.counts()));

  while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(100));

  // Ending writes what marking a class writes, over the sheets handed in.
  server.stop();
  // The server is stopped before end(), so no sheet can be handed in while the results are being
  // gathered.
  const std::vector<SheetResult> results = live.end();
  sayLine(std::cout,
          concatText(texts::liveEndedStatus, intToText(static_cast<int32_t>(results.size())),
                     texts::liveStatusEnd));
  // Becomes 1 if the print file or any summary file fails; each failure is told, but the remaining
  // files are still written.
  int status = 0;
  for (const SheetResult& result : results) {
    sayLine(std::cout, concatText(result.path.toText(), " ", scoreText(result.marks)));
  }
  const WrittenSummary summary =
      writeClassSummary(folder, classStatistics(results), results, live.bank(), localTimeNow(),
                        classDocuments, bankName, roster);
  for (const FileName& written : writtenFiles(summary)) {
    sayLine(std::cout, concatText(texts::cliSummaryWritten, written.toText()));
  }
  // Three outcomes: an error, nullopt when no print file was written (nothing is said), or the
  // name of the file written.
  const FileResult<std::optional<FileName>> print = live.writePrintFile();
  if (!print) {
    sayLine(std::cerr, concatText(texts::cannotWritePrint, folder.toText(), " ", texts::reason,
                                  errorText(print.error())));
    status = 1;
  } else if (print.value()) {
    sayLine(std::cout, concatText(texts::printFileWritten, print.value()->toText()));
  }
  // These failures are listed last, after the files that were written and the print file.
  for (const auto& [file, error] : summary.failures) {
    sayLine(std::cerr, concatText(texts::cannotWriteSummary, file.toText(), " ", texts::reason,
                                  errorText(error)));
    status = 1;
  }
  return status;
}

}  // namespace drill
