// 课堂练习 in a window; see window_class.h.
#include "live/window_class.h"

#include <atomic>

#include "core/file_message.h"
#include "core/number.h"
#include "core/texts.h"
#include "live/class_address.h"
#include "live/class_server.h"
#include "live/live_class.h"

namespace drill {
namespace {

// The server's news, handed to the window's thread: the status box and a line in the
// output box for each pupil who hands in, or whose sheet could not be saved.
class WindowClassReport : public LiveClassListener {
 public:
  explicit WindowClassReport(Platform& platform) : platform_(platform) {}
  // News still waiting on the window's thread when the class ends is dropped: the end's
  // own report replaces it.
  void close() { *open_ = false; }
  // Pupils entering only update the status box; they get no line in the output box.
  void pupilEntered(std::string_view, ClassCounts counts) override { showStatus(counts); }
  void handedIn(std::string_view pupil, const SheetResult& result, ClassCounts counts) override {
    addLine(concatText(texts::liveHandedIn, pupil, " ", scoreText(result.marks)));
    showStatus(counts);
  }
  void notSaved(std::string_view pupil, const FileName& path,
                const std::error_code& error) override {
    addLine(concatText(texts::liveNotSaved, pupil, " ", path.toText(), " ", texts::reason,
                       errorText(error)));
  }

 private:
  void showStatus(ClassCounts counts) {
    Platform& platform = platform_;
    // Captures the platform reference and a copy of the shared flag, not `this`, so a call still
    // queued after this report is destroyed touches none of its fields; close() turns such a call
    // into nothing.
    platform.runOnWindowThread([&platform, open = open_, status = classStatusText(counts)] {
      if (*open) platform.setControlText(Control::提示编辑框, status);
    });
  }
  void addLine(Text line) {
    Platform& platform = platform_;
    // The "\r\n" is added here so each piece of news lands on its own line of the output box.
    platform.runOnWindowThread([&platform, open = open_, line = concatText(line, "\r\n")] {
      if (*open) platform.appendToEditBox(Control::样本编辑框, line);
    });
  }
  Platform& platform_;
  // Atomic: a platform without a thread of its own runs the news on the server's threads.
  std::shared_ptr<std::atomic<bool>> open_ = std::make_shared<std::atomic<bool>>(true);
};

}  // namespace

// Members are destroyed in reverse order of declaration: the server goes first, then the class it
// serves, then the report the class calls into. Reordering the fields would break that.
struct WindowClass::Running {
  explicit Running(Platform& platform) : report(platform) {}
  FileName folder;
  WindowClassReport report;
  std::unique_ptr<LiveClass> live;
  std::unique_ptr<ClassServer> server;
};

WindowClass::WindowClass(Platform& platform, ClassDocumentMaker makeDocuments,
                         ClassServerOptions options)
    : platform_(platform), makeDocuments_(std::move(makeDocuments)), options_(std::move(options)) {}

// A class still running when the window goes away still gets its summaries and print file.
WindowClass::~WindowClass() { end(); }

bool WindowClass::running() const { return running_ != nullptr; }

void WindowClass::click(const TextFile& bank, const PickedFolder& folder,
                        std::span<const Pupil> roster) {
  // A click while a class runs is the 结束练习 click.
  if (running_) return end();
  if (bank.empty()) {
    platform_.setControlText(Control::提示编辑框, texts::liveNoBank);
    return;
  }
  // Built in a local and moved into running_ only after the server has a port, so a failed start
  // leaves running() false and destroys what was built.
  auto running = std::make_unique<Running>(platform_);
  running->folder = folder.folder();
  LiveClassSetup setup;
  // The class draws from its own copy, so later changes to the window's bank do not reach a
  // running class.
  setup.bank = std::make_shared<const TextFile>(copyTextFile(bank));
  setup.settings = readSettings(platform_);
  setup.folder = folder.folder();
  // The clock keeps a reference to the platform, which must outlive the class.
  setup.clock = [&platform = platform_] { return platform.tickCount(); };
  setup.roster.assign(roster.begin(), roster.end());
  running->live = std::make_unique<LiveClass>(std::move(setup), running->report);
  running->server = std::make_unique<ClassServer>(*running->live);
  const ClassServerOptions& options = options_;
  const int port = running->server->start(options);
  // Port 0 means no port in the range was free. The message gives the range tried: firstPort 8080
  // with portsTried 11 shows "8080-8090".
  if (port == 0) {
    platform_.messageBox(concatText(texts::liveNoPort, intToText(options.firstPort), "-",
                                    intToText(options.firstPort + options.portsTried - 1)),
                         texts::liveCannotStart, MessageIcon::Error, MessageButtons::Ok,
                         Modality::Application);
    return;
  }

  Text shown;
  const std::vector<FileName> earlier = running->live->earlierWork();
  if (!earlier.empty()) {
    shown += concatText(texts::liveEarlierWorkNote, "\r\n");
    for (const FileName& sheet : earlier) shown += concatText(sheet.leaf().toText(), "\r\n");
  }
  if (port != options.firstPort) shown += concatText(texts::livePortTaken, intToText(port), "\r\n");
  shown += concatText(texts::liveAddresses, "\r\n");
  for (const std::string& address : running->server->addresses()) {
    shown += concatText(address, "\r\n");
  }
  const std::string teacher =
      classAddress("127.0.0.1", port) + running->server->teacherPath().substr(1);
  shown += concatText(texts::liveTeacherPage, "\r\n", teacher, "\r\n", texts::liveQrCode, "\r\n",
                      qrCodeText(running->server->addresses().front()));
  platform_.setControlText(Control::样本编辑框, shown);
  platform_.setControlText(Control::提示编辑框, classStatusText(running->live->counts()));
  platform_.setButtonText(kClassButton, texts::liveEndButton);
  running_ = std::move(running);
  // The browser is opened only once the class is fully recorded in running_.
  platform_.openWebPage(teacher);
}

void WindowClass::end() {
  if (!running_) return;
  // Moving the state out first makes running() false at once, so a second end(), from the
  // destructor for instance, returns at the check above.
  std::unique_ptr<Running> running = std::move(running_);
  // The server stops before the class ends, so no request reaches the class while it is being
  // closed.
  running->server->stop();
  const std::vector<SheetResult> results = running->live->end();
  // News still queued for the window is dropped from here on; what follows replaces it.
  running->report.close();
  platform_.setButtonText(kClassButton, texts::liveButton);
  // When no sheet was handed in, only the status box changes: no summary and no print file.
  if (results.empty()) {
    platform_.setControlText(Control::提示编辑框,
                             concatText(texts::liveEndedStatus, "0", texts::liveStatusEnd));
    return;
  }
  PickedFolder folder(running->folder);
  finishClass(platform_, folder, running->live->bank(), FileName(), results, makeDocuments_,
              running->live->setup().roster);
  // The sheets as drawn, with their key: a paper record of the class.
  const FileResult<std::optional<FileName>> print = running->live->writePrintFile();
  // A failed print file is reported under the base name 打印 file stem plus ".html". A nullopt
  // value, meaning the sheets were too large to print, shows nothing.
  if (!print) {
    platform_.messageBox(
        fileFailureMessage(
            texts::cannotWritePrint,
            running->folder.child(FileName::fromText(concatText(texts::printFileStem, ".html"))),
            print.error()),
        texts::writeFailedTitle, MessageIcon::Error, MessageButtons::Ok, Modality::System);
  } else if (print.value()) {
    platform_.appendToEditBox(Control::样本编辑框,
                              concatText("\r\n", texts::printFileWritten, print.value()->toText()));
  }
}

}  // namespace drill
