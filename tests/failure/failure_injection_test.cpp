// Failure injection with real files and folders: inputs that vanish between the dialog
// and the read, or between the read and the write; places that may not be written;
// inputs that are not files; a full disk; inputs of 100 MB. Whatever happens, no handler
// crashes or hangs, the user is told what went wrong where he has to act, and every
// existing sheet keeps every byte.
//
// This program is linked with -Wl,--wrap=open (see CMakeLists.txt): every open() of the
// libraries passes through __wrap_open below, which lets a test change the file system
// at the one moment no dialog marks, between the marking's read of a sheet and the read
// it puts the header in front of.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check/marking_handler.h"
#include "core/file.h"
#include "core/picked_folder.h"
#include "core/text_file.h"
#include "generate/generation_handlers.h"
#include "generate/random_source.h"
#include "support/handler_files.h"
#include "support/text_lines.h"

#ifndef DRILL_LARGE_INPUT_MB
#define DRILL_LARGE_INPUT_MB 100
#endif

namespace drill {
namespace {

// A change of the file system that runs right before the `opening`-th open() of `path`.
struct OpenHook {
  std::string path;
  int opening = 0;
  std::function<void()> change;
  int opens = 0;
};
OpenHook* gOpenHook = nullptr;

}  // namespace
}  // namespace drill

extern "C" int __real_open(const char* path, int flags, ...);

// Every open() of the program under test comes here first.
extern "C" int __wrap_open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
  }
  drill::OpenHook* hook = drill::gOpenHook;
  if (hook != nullptr && hook->change && hook->path == path && ++hook->opens == hook->opening) {
    std::exchange(hook->change, {})();
  }
  return __real_open(path, flags, mode);
}

namespace drill {
namespace {

namespace fs = std::filesystem;
using testing::ImmutableFile;

// ---------------------------------------------------------------------------------------
// Seeing the file system.

// Every entry below a folder with the bytes of each file (other entries by their kind):
// two snapshots are equal when nothing was added, removed or changed by a single byte.
using Snapshot = std::map<std::string, std::string>;

Snapshot snapshot(const std::string& folder) {
  Snapshot entries;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().lexically_relative(folder).string();
    // Only regular files are read (a FIFO would wait for a writer); links are not
    // followed.
    const fs::file_type type = entry.symlink_status().type();
    if (type == fs::file_type::regular) {
      entries[name] = readBytes(entry.path().string());
    } else if (type == fs::file_type::symlink) {
      entries[name] = "<link to " + fs::read_symlink(entry.path()).string() + ">";
    } else {
      entries[name] = type == fs::file_type::directory ? "<folder>" : "<other>";
    }
  }
  return entries;
}

// Equal snapshots; on a difference the names and sizes, as the contents may be megabytes.
::testing::AssertionResult sameFiles(const Snapshot& now, const Snapshot& expected) {
  if (now == expected) return ::testing::AssertionSuccess();
  auto names = [](const Snapshot& entries) {
    std::string out;
    for (const auto& [name, bytes] : entries) {
      out += name + " (" + std::to_string(bytes.size()) + " bytes) ";
    }
    return out;
  };
  return ::testing::AssertionFailure()
         << "the folder holds " << names(now) << "\nbut should hold " << names(expected);
}

// Ends the test process when a click waits for longer than any click may: a handler that
// hangs on a strange file must fail the test, not stall the whole run.
class Watchdog {
 public:
  Watchdog() { ::alarm(60); }
  ~Watchdog() { ::alarm(0); }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;
};

// ---------------------------------------------------------------------------------------
// The window, with a hand in the file system.

// The fake platform, able to change the file system right after a dialog has answered,
// before the handler reads the file, as a user (or another program) could.
class MeddlingPlatform : public FakePlatform {
 public:
  std::optional<FileName> showOpenFileDialog(std::string_view initialName,
                                             std::span<const FileFilter> filters,
                                             const FileName& folder) override {
    std::optional<FileName> answer = FakePlatform::showOpenFileDialog(initialName, filters, folder);
    if (afterDialog) afterDialog(static_cast<int>(dialogCalls.size()));
    return answer;
  }
  std::vector<FileName> showOpenFilesDialog(std::string_view initialName,
                                            std::span<const FileFilter> filters,
                                            const FileName& folder) override {
    std::vector<FileName> answer = FakePlatform::showOpenFilesDialog(initialName, filters, folder);
    if (afterDialog) afterDialog(static_cast<int>(dialogCalls.size()));
    return answer;
  }

  std::function<void(int dialogNumber)> afterDialog;
};

// What the user saw of one click, and what the program kept.
struct Seen {
  std::vector<FakePlatform::MessageCall> messages;
  std::vector<std::string> opened;  // native names
  int dialogs = 0;
  Text status;  // 提示编辑框
  Text count;   // 抽提数编辑框
  size_t bankSize = 0;
};

// A child process hands its Seen to the parent through a pipe: length-prefixed fields.
void putField(std::string& out, std::string_view field) {
  const uint64_t size = field.size();
  out.append(reinterpret_cast<const char*>(&size), sizeof size);
  out.append(field);
}

std::string takeField(std::string_view& in) {
  uint64_t size = 0;
  if (in.size() < sizeof size) return {};
  std::memcpy(&size, in.data(), sizeof size);
  in.remove_prefix(sizeof size);
  const std::string field(in.substr(0, size));
  in.remove_prefix(std::min<size_t>(size, in.size()));
  return field;
}

std::string encode(const Seen& seen) {
  std::string out;
  putField(out, std::to_string(seen.messages.size()));
  for (const auto& box : seen.messages) {
    putField(out, box.message);
    putField(out, box.title);
    putField(out, std::to_string(static_cast<int>(box.icon)));
    putField(out, std::to_string(static_cast<int>(box.buttons)));
    putField(out, std::to_string(static_cast<int>(box.modality)));
  }
  putField(out, std::to_string(seen.opened.size()));
  for (const std::string& name : seen.opened) putField(out, name);
  putField(out, std::to_string(seen.dialogs));
  putField(out, seen.status);
  putField(out, seen.count);
  putField(out, std::to_string(seen.bankSize));
  return out;
}

Seen decode(std::string_view in) {
  Seen seen;
  const size_t messages = std::stoul("0" + takeField(in));
  for (size_t i = 0; i < messages; ++i) {
    FakePlatform::MessageCall box;
    box.message = takeField(in);
    box.title = takeField(in);
    box.icon = static_cast<MessageIcon>(std::stoi("0" + takeField(in)));
    box.buttons = static_cast<MessageButtons>(std::stoi("0" + takeField(in)));
    box.modality = static_cast<Modality>(std::stoi("0" + takeField(in)));
    seen.messages.push_back(box);
  }
  const size_t opened = std::stoul("0" + takeField(in));
  for (size_t i = 0; i < opened; ++i) seen.opened.push_back(takeField(in));
  seen.dialogs = std::stoi("0" + takeField(in));
  seen.status = takeField(in);
  seen.count = takeField(in);
  seen.bankSize = std::stoul("0" + takeField(in));
  return seen;
}

// ---------------------------------------------------------------------------------------
// One click in a folder of its own.

enum class Handler { kImport, kGenerate, kMark };

// Who clicks: the test's own user, or one for whom file modes count. Root ignores modes,
// so as root the click runs in a child process under the user "nobody".
enum class As { kSelf, kUnprivileged };

const std::string kOldSheetName = "打乱的习题[1].txt";
const Text kOldSheet = gbk("1:旧的习题()\r\nA:甲  B:乙  C:丙  D:丁  \r\n");
const Text kKey = gbk("3+4=//7//6//8//9\r\n中国的首都是//北京//上海//南京//西安\r\n");
const Text kAnsweredSheet =
    gbk("1:3+4=(C)\r\nA:8  B:7  C:9  D:6  \r\n2:中国的首都是(A)\r\nA:北京  B:西安  C:上海  D:南京  "
        "\r\n");

// A bank of lines of about `lineBytes` bytes each, every one usable with four labels.
TextFile bankOf(int lines, size_t lineBytes = 40) {
  std::vector<Text> bank;
  for (int k = 1; k <= lines; ++k) {
    const std::string n = std::to_string(k);
    std::string question = "q" + n + " ";
    while (question.size() + 4 * (n.size() + 3) < lineBytes) question += gbk("题");
    bank.push_back(question + "//a" + n + "//b" + n + "//c" + n + "//d" + n);
  }
  return TextFile::fromText(testing::joinLines(bank));
}

struct Scene {
  TempFolder temp;
  // Where the files lie: the temporary folder, or a small disk mounted below it.
  std::string dir = temp.path().string();
  MeddlingPlatform platform;
  GenerationState state;
  RandomSource random{[this] { return platform.tickCount(); }};
  // The folder as the click should leave it.
  Snapshot expected;
  OpenHook openHook;

  ~Scene() {
    gOpenHook = nullptr;
    // Modes a case took away come back, so that the folder can be removed.
    ::chmod(dir.c_str(), 0700);
  }

  std::string path(std::string_view name) const { return dir + "/" + std::string(name); }
  std::string bank() const { return path("bank.txt"); }
  std::string key() const { return path("key.txt"); }
  std::string sheet() const { return path("sheet.txt"); }
  std::string oldSheet() const { return path(kOldSheetName); }

  // The files each handler works on, and the dialog answers that pick them.
  void prepare(Handler handler) {
    switch (handler) {
      case Handler::kImport:
        writeBytes(bank(), "q//a//b//c//d\r\n");
        platform.dialogAnswers.push_back(confirmed(bank()));
        break;
      case Handler::kGenerate:
        writeBytes(oldSheet(), kOldSheet);
        state.bank = bankOf(3);
        platform.texts[Control::生成数编辑框] = "2";
        platform.texts[Control::抽提数编辑框] = "3";
        break;
      case Handler::kMark:
        writeBytes(key(), kKey);
        writeBytes(sheet(), kAnsweredSheet);
        platform.dialogAnswers.push_back(confirmed(key()));
        platform.dialogAnswers.push_back(confirmed(sheet()));
        break;
    }
  }

  // Changes the file system right after dialog `number`, and takes what it leaves as
  // the expected end state.
  void afterDialog(int number, std::function<void()> change) {
    platform.afterDialog = [this, number, change = std::move(change)](int dialog) {
      if (dialog != number) return;
      change();
      expected = snapshot(dir);
    };
  }
  // Changes the file system after the marking has read and marked the sheet, right
  // before it reads the sheet again to put the header in front of it.
  void beforeTheReview(std::function<void()> change) {
    openHook = OpenHook{sheet(), 2, [this, change = std::move(change)] {
                          change();
                          expected = snapshot(dir);
                        }};
    gOpenHook = &openHook;
  }

  // Runs the handler in a program started in `dir`: sheets are written there.
  void run(Handler handler) {
    PickedFolder folder(FileName::fromNative(dir));
    switch (handler) {
      case Handler::kImport:
        importQuestionBank(platform, folder, state);
        break;
      case Handler::kGenerate:
        generateSheets(platform, folder, state, random);
        break;
      case Handler::kMark:
        markSheet(platform, folder);
        break;
    }
  }

  Seen seen() {
    Seen seen;
    seen.messages = platform.messages;
    for (const FileName& name : platform.openedDocuments) seen.opened.push_back(name.native());
    seen.dialogs = static_cast<int>(platform.dialogCalls.size());
    seen.status = platform.texts[Control::提示编辑框];
    seen.count = platform.texts[Control::抽提数编辑框];
    seen.bankSize = state.bank.lines().size();
    return seen;
  }
};

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

constexpr int kCannotDropPrivileges = 254;

// Runs the click in a child process as "nobody" and gives what it saw. nullopt when no
// such user can be had; a child that crashes fails the test.
std::optional<Seen> runAsNobody(Scene& scene, Handler handler) {
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) return std::nullopt;
  const uid_t uid = nobody->pw_uid;
  const gid_t gid = nobody->pw_gid;
  int channel[2];
  if (::pipe(channel) != 0) return std::nullopt;
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(channel[0]);
    ::close(channel[1]);
    return std::nullopt;
  }
  if (pid == 0) {
    // The child never returns into the test: _exit skips the parent's clean-ups, which
    // would remove the folder under the parent's feet.
    ::close(channel[0]);
    if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 ||
        ::setresuid(uid, uid, uid) != 0) {
      ::_exit(kCannotDropPrivileges);
    }
    scene.run(handler);
    ::_exit(writeAll(channel[1], encode(scene.seen())) ? 0 : 1);
  }
  ::close(channel[1]);
  std::string report;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    report.append(buffer, static_cast<size_t>(n));
  }
  ::close(channel[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotDropPrivileges) return std::nullopt;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    ADD_FAILURE() << "the click as nobody ended abnormally, wait status " << status;
    return std::nullopt;
  }
  return decode(report);
}

// One click as `as`; nullopt (the case is then skipped) when that user cannot be had.
std::optional<Seen> click(Scene& scene, Handler handler, As as = As::kSelf) {
  if (as == As::kUnprivileged && ::geteuid() == 0) return runAsNobody(scene, handler);
  scene.run(handler);
  return scene.seen();
}

// What the one message of a failure says: what failed, the file on a line of its own
// and the system's reason, the same for marking, generation and import.
Text markFailure(std::string_view what, const std::string& file, int errorCode) {
  return gbk(what) + "\n" + FileName::fromNative(file).toText() + gbk("\n原因:") +
         reasonOf(errorCode);
}
Text fileFailure(std::string_view what, const std::string& file, int errorCode) {
  return markFailure(what, file, errorCode);
}

// The one message of a failure: an error box that stays above every window (icon Error,
// button OK, system-modal) with the handler's title and `message`.
void expectOneErrorBox(const Seen& seen, std::string_view title, const Text& message) {
  ASSERT_EQ(seen.messages.size(), 1u);
  const FakePlatform::MessageCall& box = seen.messages[0];
  EXPECT_EQ(box.icon, MessageIcon::Error);
  EXPECT_EQ(box.buttons, MessageButtons::Ok);
  EXPECT_EQ(box.modality, Modality::System);
  EXPECT_EQ(box.title, gbk(title));
  EXPECT_EQ(box.message, message);
}

// The one message of a failed write: the sheet that was to be written and the reason.
void expectOneMessage(const Seen& seen, Handler handler, const Scene& scene, int errorCode) {
  if (handler == Handler::kGenerate) {
    expectOneErrorBox(seen, "习题文件写入失败",
                      fileFailure("无法写入习题文件:", scene.oldSheet(), errorCode));
  } else {
    expectOneErrorBox(seen, "核对答案失败",
                      markFailure("无法写入批阅结果,习题文件未改动:", scene.sheet(), errorCode));
  }
}

// ---------------------------------------------------------------------------------------
// Places that may not be written.

// A sheet or a folder that may not be written: the write is refused before anything is
// replaced, one message names the file and the reason, nothing is opened, and the folder
// keeps every file and every byte, with no temporary file left behind. (A marked sheet
// with the immutable attribute is covered by the marking's own tests.)
TEST(UnwritablePlace, IsReportedAndEveryByteKept) {
  enum class Obstacle {
    kImmutableSheet,   // chattr +i on the existing sheet
    kImmutableFolder,  // chattr +i on the folder: no temporary file can be made there
    kReadOnlySheet,    // mode 0444, clicked by an ordinary user
    kReadOnlyFolder,   // folder mode 0555, sheet 0666, clicked by an ordinary user
    // Folder mode 1777 (shared, like /tmp), sheet 0666 of root, clicked by nobody: the
    // sheet may be written but not replaced, so the temporary file is written in full
    // and then the rename is refused.
    kOthersSheetInSharedFolder,
  };
  struct Case {
    const char* what;
    Handler handler;
    Obstacle obstacle;
    int errorCode;
  };
  const Case cases[] = {
      {"generate over an immutable sheet", Handler::kGenerate, Obstacle::kImmutableSheet, EPERM},
      {"generate into an immutable folder", Handler::kGenerate, Obstacle::kImmutableFolder, EPERM},
      {"generate over a read-only sheet", Handler::kGenerate, Obstacle::kReadOnlySheet, EACCES},
      {"generate into a read-only folder", Handler::kGenerate, Obstacle::kReadOnlyFolder, EACCES},
      {"mark a sheet in an immutable folder", Handler::kMark, Obstacle::kImmutableFolder, EPERM},
      {"mark a read-only sheet", Handler::kMark, Obstacle::kReadOnlySheet, EACCES},
      {"mark a sheet in a read-only folder", Handler::kMark, Obstacle::kReadOnlyFolder, EACCES},
      {"generate over another user's sheet in a shared folder", Handler::kGenerate,
       Obstacle::kOthersSheetInSharedFolder, EPERM},
      {"mark another user's sheet in a shared folder", Handler::kMark,
       Obstacle::kOthersSheetInSharedFolder, EPERM},
  };
  int ran = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene scene;
    scene.prepare(c.handler);
    const std::string target = c.handler == Handler::kGenerate ? scene.oldSheet() : scene.sheet();
    std::optional<ImmutableFile> immutable;
    As as = As::kSelf;
    switch (c.obstacle) {
      case Obstacle::kImmutableSheet:
        immutable.emplace(target);
        break;
      case Obstacle::kImmutableFolder:
        immutable.emplace(scene.dir);
        break;
      case Obstacle::kReadOnlySheet:
        ::chmod(target.c_str(), 0444);
        ::chmod(scene.dir.c_str(), 0777);
        as = As::kUnprivileged;
        break;
      case Obstacle::kReadOnlyFolder:
        ::chmod(target.c_str(), 0666);
        ::chmod(scene.dir.c_str(), 0555);
        as = As::kUnprivileged;
        break;
      case Obstacle::kOthersSheetInSharedFolder:
        if (::geteuid() != 0) {
          std::printf("skipped \"%s\": needs root to own the sheet\n", c.what);
          continue;
        }
        ::chmod(target.c_str(), 0666);
        ::chmod(scene.dir.c_str(), 01777);
        as = As::kUnprivileged;
        break;
    }
    if (immutable && !immutable->on()) {
      std::printf("skipped \"%s\": chattr +i is not possible here\n", c.what);
      continue;
    }
    if (c.handler == Handler::kMark) ::chmod(scene.key().c_str(), 0644);
    const Snapshot before = snapshot(scene.dir);

    const std::optional<Seen> seen = click(scene, c.handler, as);
    if (!seen) {
      if (!HasFailure()) std::printf("skipped \"%s\": no user nobody to click as\n", c.what);
      continue;
    }
    ++ran;

    expectOneMessage(*seen, c.handler, scene, c.errorCode);
    EXPECT_TRUE(seen->opened.empty());
    EXPECT_EQ(seen->status, gbk("未导入题库"));
    EXPECT_TRUE(sameFiles(snapshot(scene.dir), before));
  }
  if (ran == 0) {
    GTEST_SKIP() << "neither chattr +i nor a click as user nobody is possible here "
                    "(needs root on a file system with the immutable attribute)";
  }
}

// ---------------------------------------------------------------------------------------
// A full disk.

// Mounts and unmounts a small tmpfs. The test process first moves into a mount namespace
// of its own where it may, so that even a crash cannot leave the mount behind.
class SmallDisk {
 public:
  SmallDisk(std::string path, const std::string& options) : path_(std::move(path)) {
    static const bool ownNamespace = [] {
      if (::unshare(CLONE_NEWNS) != 0) return false;
      // Mounts made from here on must not travel back to the machine's namespace.
      return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    }();
    (void)ownNamespace;
    if (::mkdir(path_.c_str(), 0700) != 0) {
      error_ = errno;
      return;
    }
    mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    if (!mounted_) error_ = errno;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
  }

  // Mounts it again read-only, with everything on it kept.
  bool makeReadOnly() {
    return ::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                   nullptr) == 0;
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  int error() const { return error_; }

 private:
  std::string path_;
  bool mounted_ = false;
  int error_ = 0;
};

// Writes one file until the disk is full, then gives `spare` bytes back: room for the
// start of a write, not for all of it. False when the disk never filled.
bool fillBytes(const std::string& path, off_t spare) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const std::string block(4096, 'x');
  off_t size = 0;
  int error = 0;
  for (;;) {
    const ssize_t n = ::write(fd, block.data(), block.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : 0;
      break;
    }
    size += n;
  }
  const bool full = error == ENOSPC && ::ftruncate(fd, size > spare ? size - spare : 0) == 0;
  ::close(fd);
  return full;
}

// Makes empty files until the disk has no inode left. False when it never ran out.
bool fillInodes(const std::string& folder) {
  for (int n = 0; n < 100000; ++n) {
    const std::string path = folder + "/filler-" + std::to_string(n);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return errno == ENOSPC;
    ::close(fd);
  }
  return false;
}

// A disk that is full, of bytes or of inodes, or mounted read-only: the write fails,
// one message names the file and the reason, the existing sheet keeps every byte, and no
// temporary file is left behind.
TEST(FullOrReadOnlyDisk, IsReportedAndEveryByteKept) {
  enum class Disk { kNoBytesLeft, kNoInodesLeft, kReadOnly };
  struct Case {
    const char* what;
    Handler handler;
    Disk disk;
    int errorCode;
  };
  const Case cases[] = {
      {"generate, no room for the sheet's bytes", Handler::kGenerate, Disk::kNoBytesLeft, ENOSPC},
      {"generate, no inode for the temporary file", Handler::kGenerate, Disk::kNoInodesLeft,
       ENOSPC},
      {"generate on a read-only disk", Handler::kGenerate, Disk::kReadOnly, EROFS},
      {"mark, no room for the marked sheet's bytes", Handler::kMark, Disk::kNoBytesLeft, ENOSPC},
      {"mark, no inode for the temporary file", Handler::kMark, Disk::kNoInodesLeft, ENOSPC},
      {"mark on a read-only disk", Handler::kMark, Disk::kReadOnly, EROFS},
  };
  // Each sheet is far larger than the room left, so a write starts and then fails.
  constexpr off_t kSpare = 8192;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene scene;
    scene.dir = scene.temp.file("disk");
    SmallDisk disk(scene.dir, c.disk == Disk::kNoInodesLeft ? "size=1m,nr_inodes=8,mode=0700"
                                                            : "size=1m,mode=0700");
    if (!disk.mounted()) {
      GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(disk.error())
                   << "): needs root with CAP_SYS_ADMIN, which a container may withhold";
    }
    scene.prepare(c.handler);
    if (c.handler == Handler::kGenerate) {
      scene.state.bank = bankOf(300, 100);
      scene.platform.texts[Control::抽提数编辑框] = "300";
    } else {
      Text sheet;
      for (int n = 1; n <= 1000; ++n) {
        sheet += std::to_string(n) + ":3+4=(B)\r\nA:8  B:7  C:9  D:6  \r\n";
      }
      writeBytes(scene.sheet(), sheet);
    }
    switch (c.disk) {
      case Disk::kNoBytesLeft:
        ASSERT_TRUE(fillBytes(scene.path("filler"), kSpare)) << "the small disk did not fill up";
        break;
      case Disk::kNoInodesLeft:
        ASSERT_TRUE(fillInodes(scene.dir)) << "the small disk kept free inodes";
        break;
      case Disk::kReadOnly:
        ASSERT_TRUE(disk.makeReadOnly()) << std::strerror(errno);
        break;
    }
    const Snapshot before = snapshot(scene.dir);

    const std::optional<Seen> seen = click(scene, c.handler);
    ASSERT_TRUE(seen);

    expectOneMessage(*seen, c.handler, scene, c.errorCode);
    EXPECT_TRUE(seen->opened.empty());
    EXPECT_EQ(seen->status, gbk("未导入题库"));
    EXPECT_TRUE(sameFiles(snapshot(scene.dir), before));
  }
}

// ---------------------------------------------------------------------------------------
// Inputs that vanish or are no files.

// The bank picked in the dialog is gone or cannot be read when the import comes to it:
// one message names it and the reason, and no bank is loaded (the built-in one is for a
// cancelled dialog only).
TEST(UnreadableBank, IsReportedAndNothingLoaded) {
  struct Case {
    const char* what;
    std::function<void(Scene&)> arrange;
    int errorCode;
    As as = As::kSelf;
  };
  const Case cases[] = {
      {"removed after the dialog",
       [](Scene& s) { s.afterDialog(1, [&s] { fs::remove(s.bank()); }); }, ENOENT},
      {"renamed after the dialog",
       [](Scene& s) { s.afterDialog(1, [&s] { fs::rename(s.bank(), s.path("other.txt")); }); },
       ENOENT},
      {"replaced by a folder after the dialog",
       [](Scene& s) {
         s.afterDialog(1, [&s] {
           fs::remove(s.bank());
           fs::create_directory(s.bank());
         });
       },
       EISDIR},
      {"a link that points to itself",
       [](Scene& s) {
         fs::remove(s.bank());
         fs::create_symlink("bank.txt", s.bank());
       },
       ELOOP},
      {"a FIFO without a writer",
       [](Scene& s) {
         fs::remove(s.bank());
         ASSERT_EQ(::mkfifo(s.bank().c_str(), 0644), 0);
       },
       EINVAL},
      {"unreadable for the user",
       [](Scene& s) {
         ::chmod(s.bank().c_str(), 0);
         ::chmod(s.dir.c_str(), 0755);
       },
       EACCES, As::kUnprivileged},
  };
  Watchdog watchdog;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene scene;
    scene.prepare(Handler::kImport);
    c.arrange(scene);
    if (scene.expected.empty()) scene.expected = snapshot(scene.dir);

    const std::optional<Seen> seen = click(scene, Handler::kImport, c.as);
    if (!seen) {
      if (!HasFailure()) std::printf("skipped \"%s\": no user nobody to click as\n", c.what);
      continue;
    }

    EXPECT_EQ(seen->dialogs, 1);
    expectOneErrorBox(*seen, "导入题目失败",
                      fileFailure("无法读取题库文件:", scene.bank(), c.errorCode));
    EXPECT_EQ(seen->bankSize, 0u);
    EXPECT_EQ(seen->status, gbk("未导入题库"));
    EXPECT_EQ(seen->count, "30");
    EXPECT_TRUE(sameFiles(snapshot(scene.dir), scene.expected));
  }
}

// A key or sheet picked in its dialog that cannot be read: after both dialogs, one
// message names the file and the reason; nothing is opened or written.
TEST(UnreadableInput, MarkingSaysWhichFileAndWhy) {
  enum class Which { kKey, kSheet };
  struct Case {
    const char* what;
    std::function<void(Scene&)> arrange;
    Which which;
    int errorCode;
    As as = As::kSelf;
  };
  const Case cases[] = {
      {"key removed after its dialog",
       [](Scene& s) { s.afterDialog(1, [&s] { fs::remove(s.key()); }); }, Which::kKey, ENOENT},
      {"sheet removed after its dialog",
       [](Scene& s) { s.afterDialog(2, [&s] { fs::remove(s.sheet()); }); }, Which::kSheet, ENOENT},
      {"sheet renamed after its dialog",
       [](Scene& s) { s.afterDialog(2, [&s] { fs::rename(s.sheet(), s.path("saved.txt")); }); },
       Which::kSheet, ENOENT},
      {"sheet is a folder",
       [](Scene& s) {
         fs::remove(s.sheet());
         fs::create_directory(s.sheet());
       },
       Which::kSheet, EISDIR},
      {"key is a folder",
       [](Scene& s) {
         fs::remove(s.key());
         fs::create_directory(s.key());
       },
       Which::kKey, EISDIR},
      {"sheet is a FIFO without a writer",
       [](Scene& s) {
         fs::remove(s.sheet());
         ASSERT_EQ(::mkfifo(s.sheet().c_str(), 0644), 0);
       },
       Which::kSheet, EINVAL},
      {"sheet unreadable for the user",
       [](Scene& s) {
         ::chmod(s.key().c_str(), 0644);
         ::chmod(s.sheet().c_str(), 0);
         ::chmod(s.dir.c_str(), 0755);
       },
       Which::kSheet, EACCES, As::kUnprivileged},
  };
  Watchdog watchdog;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene scene;
    scene.prepare(Handler::kMark);
    c.arrange(scene);
    if (scene.expected.empty()) scene.expected = snapshot(scene.dir);

    const std::optional<Seen> seen = click(scene, Handler::kMark, c.as);
    if (!seen) {
      if (!HasFailure()) std::printf("skipped \"%s\": no user nobody to click as\n", c.what);
      continue;
    }

    EXPECT_EQ(seen->dialogs, 2);
    expectOneErrorBox(
        *seen, "核对答案失败",
        c.which == Which::kKey
            ? markFailure("无法读取答案文件:", scene.key(), c.errorCode)
            : markFailure("无法读取习题文件,未写入批阅结果:", scene.sheet(), c.errorCode));
    EXPECT_TRUE(seen->opened.empty());
    EXPECT_EQ(seen->status, gbk("未导入题库"));
    EXPECT_TRUE(sameFiles(snapshot(scene.dir), scene.expected));
  }
}

// A key or sheet that reads as nothing: the marking stops after the two dialogs without
// a word, nothing opened and nothing written.
TEST(EmptyInput, MarkingStopsSilently) {
  struct Case {
    const char* what;
    std::function<void(Scene&)> arrange;
  };
  const Case cases[] = {
      {"empty key (0 bytes)", [](Scene& s) { writeBytes(s.key(), ""); }},
      {"empty sheet (0 bytes)", [](Scene& s) { writeBytes(s.sheet(), ""); }},
      {"key starting with a Ctrl-Z", [](Scene& s) { writeBytes(s.key(), "\x1a" + kKey); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene scene;
    scene.prepare(Handler::kMark);
    c.arrange(scene);
    const Snapshot before = snapshot(scene.dir);

    const std::optional<Seen> seen = click(scene, Handler::kMark);
    ASSERT_TRUE(seen);

    EXPECT_EQ(seen->dialogs, 2);
    EXPECT_TRUE(seen->messages.empty());
    EXPECT_TRUE(seen->opened.empty());
    EXPECT_EQ(seen->status, gbk("未导入题库"));
    EXPECT_TRUE(sameFiles(snapshot(scene.dir), before));
  }
}

// The sheet was read and marked, and then is gone or is no file when the review is to
// be written: the marking says it cannot read the sheet and writes nothing, so no file
// with a header and no old bytes appears where the sheet was.
TEST(SheetGoneBeforeTheReview, IsReportedAndNothingWritten) {
  struct Case {
    const char* what;
    std::function<void(Scene&)> change;
    int errorCode;
  };
  const Case cases[] = {
      {"removed", [](Scene& s) { fs::remove(s.sheet()); }, ENOENT},
      {"renamed", [](Scene& s) { fs::rename(s.sheet(), s.path("saved.txt")); }, ENOENT},
      {"replaced by a folder",
       [](Scene& s) {
         fs::remove(s.sheet());
         fs::create_directory(s.sheet());
       },
       EISDIR},
      {"replaced by a FIFO without a writer",
       [](Scene& s) {
         fs::remove(s.sheet());
         ::mkfifo(s.sheet().c_str(), 0644);
       },
       EINVAL},
  };
  Watchdog watchdog;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene scene;
    scene.prepare(Handler::kMark);
    scene.beforeTheReview([&] { c.change(scene); });

    const std::optional<Seen> seen = click(scene, Handler::kMark);
    ASSERT_TRUE(seen);

    ASSERT_FALSE(scene.expected.empty()) << "the change never ran: is the test linked with "
                                            "-Wl,--wrap=open against static libraries?";
    expectOneErrorBox(*seen, "核对答案失败",
                      markFailure("无法读取习题文件,未写入批阅结果:", scene.sheet(), c.errorCode));
    EXPECT_TRUE(seen->opened.empty());
    EXPECT_TRUE(sameFiles(snapshot(scene.dir), scene.expected));
  }
}

// A sheet whose name is as long as the system allows is a sheet like any other: the
// review is written beside it in a temporary file, whose name must fit as well.
TEST(LongestSheetName, IsMarkedWithEveryByte) {
  const size_t nameMax =
      static_cast<size_t>(::pathconf(::testing::TempDir().c_str(), _PC_NAME_MAX));
  struct Case {
    const char* what;
    std::string unit;  // repeated, then ".txt"
  };
  const Case cases[] = {
      {"ASCII", "a"},
      {"Chinese, three bytes a character on disk", "题"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene scene;
    std::string name;
    while (name.size() + c.unit.size() + 4 <= nameMax) name += c.unit;
    name += ".txt";
    writeBytes(scene.key(), kKey);
    const std::string sheet = scene.path(name);
    writeBytes(sheet, kAnsweredSheet);
    ASSERT_EQ(readBytes(sheet), kAnsweredSheet)
        << "the file system refuses a name of " << name.size() << " bytes";
    scene.platform.dialogAnswers.push_back(confirmed(scene.key()));
    scene.platform.dialogAnswers.push_back(confirmed(sheet));

    const std::optional<Seen> seen = click(scene, Handler::kMark);
    ASSERT_TRUE(seen);

    EXPECT_TRUE(seen->messages.empty());
    EXPECT_EQ(seen->opened, std::vector<std::string>{sheet});
    EXPECT_TRUE(sameFiles(snapshot(scene.dir),
                          Snapshot{{"key.txt", kKey},
                                   {name, gbk("已批阅,你的答案:1:C,\r\n已批阅,正确答案:1:B,\r\n") +
                                              kAnsweredSheet}}));
  }
}

// ---------------------------------------------------------------------------------------
// Large inputs.

// A key of 100 MB, and a sheet of 100 MB (16 MB each in the sanitizer build): the marked
// sheet is the exact header followed by every byte of the old sheet, and nothing else is
// left in the folder. The large sheet holds marked question pairs first and then, after a
// Ctrl-Z where its text ends, bytes of every value up to its size: the marking reads all
// of it and must write all of it back. (Pairs all the way would test nothing more and
// take minutes in a debug build.)
TEST(LargeInputs, AreMarkedWithEveryByte) {
  constexpr size_t kLarge = size_t{DRILL_LARGE_INPUT_MB} << 20;
  constexpr size_t kSmall = size_t{64} << 10;
  struct Case {
    const char* what;
    size_t keyBytes;
    size_t pairBytes;   // question pairs at the start of the sheet
    size_t sheetBytes;  // the whole sheet file
  };
  const Case cases[] = {
      {"a key of 100 MB", kLarge, kSmall, kSmall},
      {"a sheet of 100 MB", kSmall, size_t{2} << 20, kLarge},
  };
  // Lines of about 100 bytes, like those of the built-in bank.
  const Text padding = gbk("下列哪一个说法是正确的");
  const Text answer = gbk("答案");
  auto question = [&](size_t k) { return "Q" + std::to_string(k) + " " + padding; };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene scene;
    Text key;
    key.reserve(c.keyBytes + 1024);
    size_t keyLines = 0;
    while (key.size() < c.keyBytes) {
      const std::string k = std::to_string(++keyLines);
      key += question(keyLines) + "//" + answer + k + "-1//" + answer + k + "-2//" + answer + k +
             "-3//" + answer + k + "-4\r\n";
    }
    writeBytes(scene.key(), key);
    key = Text();

    // Questions from the key's end backwards, so that the whole key is searched. Every
    // answer is right (the correct answer stands under B) but one in 5,000.
    Text sheet;
    sheet.reserve(c.sheetBytes + 1024);
    Text yours, correct;
    for (size_t n = 1; sheet.size() < c.pairBytes; ++n) {
      const size_t k = keyLines - (n - 1) % keyLines;
      const std::string kk = std::to_string(k);
      const bool wrong = n % 5000 == 0 || n == 3;
      sheet += std::to_string(n) + ":" + question(k) + (wrong ? "(C)" : "(b)") + "\r\n";
      sheet += "A:" + answer + kk + "-2  B:" + answer + kk + "-1  C:" + answer + kk +
               "-3  D:" + answer + kk + "-4  \r\n";
      if (wrong) {
        yours += std::to_string(n) + ":C,";
        correct += std::to_string(n) + ":B,";
      }
    }
    if (sheet.size() < c.sheetBytes) sheet += "\x1a";
    std::string everyByte(256, '\0');
    for (int byte = 0; byte < 256; ++byte)
      everyByte[static_cast<size_t>(byte)] = static_cast<char>(byte);
    while (sheet.size() < c.sheetBytes) sheet += everyByte.substr(0, c.sheetBytes - sheet.size());
    writeBytes(scene.sheet(), sheet);
    scene.platform.dialogAnswers.push_back(confirmed(scene.key()));
    scene.platform.dialogAnswers.push_back(confirmed(scene.sheet()));

    const std::optional<Seen> seen = click(scene, Handler::kMark);
    ASSERT_TRUE(seen);

    EXPECT_TRUE(seen->messages.empty());
    EXPECT_EQ(seen->opened, std::vector<std::string>{scene.sheet()});
    const std::string marked = readBytes(scene.sheet());
    const Text header = testing::wrongHeader(yours, correct);
    ASSERT_EQ(marked.size(), header.size() + sheet.size());
    EXPECT_EQ(marked.substr(0, header.size()), header);
    EXPECT_TRUE(marked.compare(header.size(), std::string::npos, sheet) == 0)
        << "the old sheet does not follow the header byte for byte";
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(scene.dir)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"key.txt", "sheet.txt"}));
  }
}

}  // namespace
}  // namespace drill
