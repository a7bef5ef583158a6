// Whole-file reads that take every byte and never wait, and whole-file writes (at once or
// in pieces) that never destroy the file they replace. Every test works in its own temporary
// folder.
#include "core/file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/codepage.h"
#include "core/tuning.h"
#include "support/temp_files.h"

namespace drill {
namespace {

namespace fs = std::filesystem;
using testing::ImmutableFile;
using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

// "打乱的习题[1].txt" in code page 936.
const Text kSheetName = "\xb4\xf2\xc2\xd2\xb5\xc4\xcf\xb0\xcc\xe2[1].txt";

std::error_code errorOf(int code) { return std::error_code(code, std::generic_category()); }

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(fs::is_directory(folder_.path())); }

  void TearDown() override {
    // A test may take the folder's own write permission away; removal needs it back.
    std::error_code ignored;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
  }

  std::string path(const std::string& name) const { return folder_.file(name); }
  FileName file(const std::string& name) const { return FileName::fromNative(path(name)); }

  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  TempFolder folder_;
  const std::string dir_ = folder_.path().string();
};

// Runs `body` in a child process and gives its exit code; -1 when the child did not end
// by itself. With `asNobody` the child first becomes the unprivileged user "nobody"
// (-1 when that is not possible: not root, or no such user), because root ignores a
// file's mode and only an ordinary user shows what "may not be written" means. The
// child is killed after a few seconds, so a call that waits forever fails the test
// instead of hanging it.
int runInChild(const std::function<int()>& body, bool asNobody) {
  const passwd* nobody = asNobody ? ::getpwnam("nobody") : nullptr;
  if (asNobody && (::geteuid() != 0 || nobody == nullptr)) return -1;
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    ::alarm(10);
    if (asNobody && (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)) ::_exit(254);
    ::_exit(body());
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

int runAsNobody(const std::function<int()>& body) { return runInChild(body, true); }

// Exit code of a child that tried a write: 200 for success, else the error's value.
int writeOutcome(const FileName& name, const std::string& bytes) {
  const WriteResult result = writeFileBytes(name, bytes);
  return result.ok() ? 200 : result.error().value();
}

TEST_F(FileTest, ReadFileBytesKeepsEveryByte) {
  const std::string bytes("a\0b\x1a\xff\r\n", 7);
  writeBytes(path("all.bin"), bytes);
  const FileResult<Bytes> all = readFileBytes(file("all.bin"));
  ASSERT_TRUE(all.ok());
  EXPECT_EQ(all.value(), bytes);

  writeBytes(path("empty.bin"), "");
  const FileResult<Bytes> empty = readFileBytes(file("empty.bin"));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty.value(), "");
}

TEST_F(FileTest, ReadFileBytesFailsWithTheReasonAndCreatesNothing) {
  fs::create_directory(path("folder"));
  struct Case {
    const char* what;
    FileName name;
    std::errc error;
  } cases[] = {
      {"empty name", FileName(), std::errc::no_such_file_or_directory},
      {"missing file", file("missing.txt"), std::errc::no_such_file_or_directory},
      {"missing folder", file("missing-folder/a.txt"), std::errc::no_such_file_or_directory},
      {"a folder", file("folder"), std::errc::is_a_directory},
      {"the test's own folder", FileName::fromNative(dir_), std::errc::is_a_directory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FileResult<Bytes> result = readFileBytes(c.name);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error(), c.error);
    EXPECT_EQ(entries(), std::vector<std::string>{"folder"});
    EXPECT_TRUE(fs::is_empty(path("folder")));
  }
}

TEST_F(FileTest, ReadOnlyFileIsRead) {
  writeBytes(path("bank.txt"), "q//a//b//c\r\n");
  fs::permissions(path("bank.txt"), fs::perms::owner_read | fs::perms::group_read);
  const FileResult<Bytes> result = readFileBytes(file("bank.txt"));
  ASSERT_TRUE(result);
  EXPECT_EQ(result.value(), "q//a//b//c\r\n");
  EXPECT_EQ(readBytes(path("bank.txt")), "q//a//b//c\r\n");
}

TEST_F(FileTest, UnreadableFileGivesTheReason) {
  writeBytes(path("secret.txt"), "x");
  fs::permissions(path("secret.txt"), fs::perms::owner_read | fs::perms::owner_write);
  const FileName name = file("secret.txt");
  const int outcome = runAsNobody([&] {
    const FileResult<Bytes> result = readFileBytes(name);
    return result ? 200 : result.error().value();
  });
  if (outcome == -1) GTEST_SKIP() << "needs root to run the read as user nobody";
  EXPECT_EQ(outcome, EACCES);
}

TEST_F(FileTest, ReadsThroughALink) {
  writeBytes(path("real.txt"), "content");
  fs::create_symlink("real.txt", path("link.txt"));
  fs::create_symlink("gone.txt", path("dangling.txt"));
  const FileResult<Bytes> linked = readFileBytes(file("link.txt"));
  ASSERT_TRUE(linked);
  EXPECT_EQ(linked.value(), "content");
  const FileResult<Bytes> dangling = readFileBytes(file("dangling.txt"));
  EXPECT_EQ(dangling.error(), std::errc::no_such_file_or_directory);
}

// A FIFO with no writer would block an ordinary open or read for ever; the read must
// refuse it at once, and so must a read of the FIFO through a link.
TEST_F(FileTest, AFifoIsNeverWaitedOn) {
  ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0644), 0) << std::strerror(errno);
  fs::create_symlink("pipe", path("pipe-link"));
  for (const char* name : {"pipe", "pipe-link"}) {
    SCOPED_TRACE(name);
    const FileName fifo = file(name);
    const int outcome = runInChild(
        [&] {
          const FileResult<Bytes> result = readFileBytes(fifo);
          return result ? 200 : result.error().value();
        },
        false);
    EXPECT_EQ(outcome, EINVAL) << "-1: the read waited or crashed";
  }
}

// Writing over a FIFO must not open it for writing, which would wait for a reader, nor
// swap it for a file: it is refused, as a read refuses it.
TEST_F(FileTest, WritingOverAFifoIsRefusedWithoutWaiting) {
  ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0644), 0) << std::strerror(errno);
  const FileName fifo = file("pipe");
  const int outcome = runInChild([&] { return writeOutcome(fifo, "sheet"); }, false);
  EXPECT_EQ(outcome, EINVAL) << "-1: the write waited or crashed";
  EXPECT_EQ(entries(), std::vector<std::string>{"pipe"}) << "a temporary file was left";
  EXPECT_TRUE(fs::is_fifo(path("pipe")));
}

// Also read in two halves at once, with the cut-offs lowered so that even a file of a few
// bytes is, and its second half a single byte or none, into a buffer given its memory on
// two threads first.
TEST_F(FileTest, ReadsALargeFileWhole) {
  std::string large;
  while (large.size() < 3'000'000)
    large +=
        "\xb5\xda"
        "1\xcc\xe2:q//a//b//c\r\n";
  for (const size_t cutOff : {tuning().fileBytesForTwoReads, size_t{0}, size_t{2}}) {
    Tuning lowered = tuning();
    lowered.fileBytesForTwoReads = cutOff;
    lowered.bytesForPopulatingSideBySide = cutOff;
    const ScopedTuning scoped(lowered);
    for (const std::string& bytes : {large, std::string("ab"), std::string("abc"), std::string()}) {
      SCOPED_TRACE(::testing::Message()
                   << "cut-off " << cutOff << ", " << bytes.size() << " bytes");
      writeBytes(path("big.txt"), bytes);
      const FileResult<Bytes> result = readFileBytes(file("big.txt"));
      ASSERT_TRUE(result);
      EXPECT_TRUE(result.value() == bytes);
    }
  }
}

// In pieces of whole lines: together the whole file, each piece but the last ending
// just after an LF, a line longer than a piece whole in one; stopping when told to.
TEST_F(FileTest, ReadFileLinesGivesWholeLines) {
  const std::string bytes = "1:a\r\nA:x  \r\n" + std::string(40, 'q') + "\n\n2:\xd6\xd0\nend";
  writeBytes(path("sheet.txt"), bytes);
  for (const size_t pieceBytes : {size_t{1}, size_t{5}, size_t{16}, size_t{1} << 20}) {
    SCOPED_TRACE(pieceBytes);
    EXPECT_EQ(testing::readInLinePieces(file("sheet.txt"), pieceBytes), bytes);
  }
  size_t taken = 0;
  ASSERT_TRUE(readFileLines(file("sheet.txt"), 4, [&](std::string_view) { return ++taken < 2; }));
  EXPECT_EQ(taken, 2u);
  EXPECT_EQ(readFileLines(file("missing.txt"), 4, [](std::string_view) { return true; }).error(),
            std::errc::no_such_file_or_directory);
}

// A stamp taken as a file is read matches the file while it is unchanged, and no longer
// once it is replaced or written in place, even to the same size.
TEST_F(FileTest, StampsTellWhetherAFileChanged) {
  writeBytes(path("sheet.txt"), "1:q(A)\r\n");
  std::optional<FileStamp> read;
  ASSERT_TRUE(readFileBytes(file("sheet.txt"), &read));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->size, 8u);
  const FileResult<FileStamp> now = fileStamp(file("sheet.txt"));
  ASSERT_TRUE(now);
  EXPECT_EQ(now.value(), *read);

  ASSERT_TRUE(writeFileBytes(file("sheet.txt"), "1:q(B)\r\n"));  // a new file, renamed in
  EXPECT_NE(fileStamp(file("sheet.txt")).value(), *read);

  // The same file rewritten in place to the same size: its time tells. The time is set
  // a second on, as a later edit would leave it; two writes within one tick of the
  // system's file clock can carry the same time.
  ASSERT_TRUE(readFileBytes(file("sheet.txt"), &read));
  const fs::file_time_type before = fs::last_write_time(path("sheet.txt"));
  writeBytes(path("sheet.txt"), "1:q(C)\r\n");
  fs::last_write_time(path("sheet.txt"), before + std::chrono::seconds(1));
  EXPECT_NE(fileStamp(file("sheet.txt")).value(), *read);

  EXPECT_EQ(fileStamp(file("missing.txt")).error(), std::errc::no_such_file_or_directory);
  fs::create_directory(path("folder"));
  EXPECT_EQ(fileStamp(file("folder")).error(), std::errc::is_a_directory);
}

TEST_F(FileTest, WriteFileBytesCreatesAndReplaces) {
  const FileName name = file("sheet.txt");
  ASSERT_TRUE(writeFileBytes(name, "a much longer first content\r\n"));
  ASSERT_TRUE(writeFileBytes(name, std::string("new\0\x1a", 5)));
  EXPECT_EQ(readBytes(path("sheet.txt")), std::string("new\0\x1a", 5));
  ASSERT_TRUE(writeFileBytes(name, ""));
  EXPECT_TRUE(fs::exists(path("sheet.txt")));
  EXPECT_EQ(fs::file_size(path("sheet.txt")), 0u);
  // No temporary file is left behind.
  EXPECT_EQ(entries(), std::vector<std::string>{"sheet.txt"});
}

// The new content arrives by a rename, never by rewriting the old file in place: a
// reader that has the old file open keeps reading the old bytes whole.
TEST_F(FileTest, WriteFileBytesReplacesByRename) {
  writeBytes(path("sheet.txt"), "old content");
  const int reader = ::open(path("sheet.txt").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  struct stat before;
  ASSERT_EQ(::fstat(reader, &before), 0);

  ASSERT_TRUE(writeFileBytes(file("sheet.txt"), "new"));

  char buffer[64] = {};
  const ssize_t n = ::pread(reader, buffer, sizeof buffer, 0);
  ::close(reader);
  EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0), "old content");
  struct stat after;
  ASSERT_EQ(::stat(path("sheet.txt").c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino);
  EXPECT_EQ(readBytes(path("sheet.txt")), "new");
}

TEST_F(FileTest, WriteFileBytesKeepsPermissionBits) {
  const mode_t oldMask = ::umask(022);
  ASSERT_TRUE(writeFileBytes(file("new.txt"), "x"));
  EXPECT_EQ(fs::status(path("new.txt")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);

  writeBytes(path("kept.txt"), "old");
  ::chmod(path("kept.txt").c_str(), 0640);
  ASSERT_TRUE(writeFileBytes(file("kept.txt"), "new"));
  struct stat st;
  ASSERT_EQ(::stat(path("kept.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  ::umask(oldMask);
}

TEST_F(FileTest, WriteFileBytesWritesThroughALink) {
  writeBytes(path("real.txt"), "old");
  ::chmod(path("real.txt").c_str(), 0604);
  fs::create_symlink("real.txt", path("link.txt"));
  ASSERT_TRUE(writeFileBytes(file("link.txt"), "new"));
  EXPECT_TRUE(fs::is_symlink(path("link.txt")));
  EXPECT_EQ(readBytes(path("real.txt")), "new");
  struct stat st;
  ASSERT_EQ(::stat(path("real.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  EXPECT_EQ(entries(), (std::vector<std::string>{"link.txt", "real.txt"}));
}

TEST_F(FileTest, WriteFileBytesFailureTouchesNothing) {
  writeBytes(path("old.txt"), "keep me");
  fs::create_directory(path("folder"));
  ::chmod(path("old.txt").c_str(), 0444);
  struct Case {
    const char* what;
    FileName name;
    int errorCode;
  } cases[] = {
      {"empty name", FileName(), ENOENT},
      {"missing folder", file("missing/a.txt"), ENOENT},
      {"target is a folder", file("folder"), EISDIR},
      {"read-only target", file("old.txt"), EACCES},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WriteResult result = writeFileBytes(c.name, "replacement");
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error(), errorOf(c.errorCode));
    EXPECT_EQ(readBytes(path("old.txt")), "keep me");
    EXPECT_EQ(entries(), (std::vector<std::string>{"folder", "old.txt"}));
    EXPECT_TRUE(fs::is_empty(path("folder")));
  }
}

TEST_F(FileTest, WriteFileBytesRefusesAnImmutableFile) {
  writeBytes(path("old.txt"), "keep me");
  const ImmutableFile immutable(path("old.txt"));
  if (!immutable.on()) {
    GTEST_SKIP() << "the file system or the privileges do not allow chattr +i here";
  }
  const WriteResult result = writeFileBytes(file("old.txt"), "replacement");
  EXPECT_FALSE(result);
  EXPECT_TRUE(result.error());
  EXPECT_EQ(readBytes(path("old.txt")), "keep me");
  EXPECT_EQ(entries(), std::vector<std::string>{"old.txt"});
}

TEST_F(FileTest, WriteFileBytesAsOrdinaryUser) {
  // A folder the user may write, holding a file the user may not write, and a folder
  // the user may not write.
  ::chmod(dir_.c_str(), 0777);
  writeBytes(path("old.txt"), "keep me");
  ::chmod(path("old.txt").c_str(), 0644);
  fs::create_directory(path("locked"));
  ::chmod(path("locked").c_str(), 0755);
  const FileName readOnly = file("old.txt");
  const FileName inLocked = file("locked/new.txt");
  const FileName allowed = file("fresh.txt");

  const int readOnlyOutcome = runAsNobody([&] { return writeOutcome(readOnly, "x"); });
  if (readOnlyOutcome == -1) GTEST_SKIP() << "needs root to run the write as user nobody";
  EXPECT_EQ(readOnlyOutcome, EACCES);
  EXPECT_EQ(readBytes(path("old.txt")), "keep me");
  EXPECT_EQ(runAsNobody([&] { return writeOutcome(inLocked, "x"); }), EACCES);
  EXPECT_TRUE(fs::is_empty(path("locked")));
  EXPECT_EQ(runAsNobody([&] { return writeOutcome(allowed, "x"); }), 200);
  EXPECT_EQ(entries(), (std::vector<std::string>{"fresh.txt", "locked", "old.txt"}));
}

// The temporary file's name is longer than the target's; a target name as long as the
// system allows must still be written, also when it is cut between UTF-8 characters.
TEST_F(FileTest, WriteFileBytesTakesTheLongestNames) {
  std::string chinese;
  while (chinese.size() + 3 <= NAME_MAX) chinese += "题";  // 3 bytes each
  const std::string names[] = {std::string(NAME_MAX, 'n'), chinese,
                               "x" + chinese.substr(0, chinese.size() - 3) + "ab"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name.size());
    ASSERT_LE(name.size(), size_t{NAME_MAX});
    ASSERT_TRUE(writeFileBytes(file(name), "first"));
    ASSERT_TRUE(writeFileBytes(file(name), "second"));
    EXPECT_EQ(readBytes(path(name)), "second");
    EXPECT_EQ(entries(), std::vector<std::string>{name});
    fs::remove(path(name));
  }
}

TEST_F(FileTest, WriteFilePiecesWritesThePiecesInOrder) {
  const std::string big(1 << 20, '\xb0');
  const std::vector<std::string> pieces = {"ab", "", std::string("c\0d", 3), big, "\x1a"};
  writeBytes(path("sheet.txt"), "a much longer old content that must go");
  ::chmod(path("sheet.txt").c_str(), 0640);

  const WriteResult result = writeFilePieces(file("sheet.txt"), [&](const PieceSink& sink) {
    for (const std::string& piece : pieces) EXPECT_TRUE(sink(piece));
  });

  ASSERT_TRUE(result);
  std::string expected;
  for (const std::string& piece : pieces) expected += piece;
  EXPECT_TRUE(readBytes(path("sheet.txt")) == expected);
  struct stat st;
  ASSERT_EQ(::stat(path("sheet.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(entries(), std::vector<std::string>{"sheet.txt"});

  // No piece at all is an empty file.
  ASSERT_TRUE(writeFilePieces(file("sheet.txt"), [](const PieceSink&) {}));
  EXPECT_EQ(fs::file_size(path("sheet.txt")), 0u);
}

TEST_F(FileTest, WriteFilePiecesRefusesWhatWriteFileBytesRefuses) {
  writeBytes(path("old.txt"), "keep me");
  ::chmod(path("old.txt").c_str(), 0444);
  fs::create_directory(path("folder"));
  auto produce = [](const PieceSink& sink) { sink("replacement"); };
  EXPECT_EQ(writeFilePieces(file("old.txt"), produce).error(), std::errc::permission_denied);
  EXPECT_EQ(writeFilePieces(file("folder"), produce).error(), std::errc::is_a_directory);
  EXPECT_EQ(writeFilePieces(file("missing/a.txt"), produce).error(),
            std::errc::no_such_file_or_directory);
  EXPECT_EQ(readBytes(path("old.txt")), "keep me");
  EXPECT_EQ(entries(), (std::vector<std::string>{"folder", "old.txt"}));
}

// A piece the system will not take (here: past the file-size limit) fails the write
// with the system's reason; the sink says so, so that the producer can stop, and the old
// file stays whole with no temporary file beside it.
TEST_F(FileTest, WriteFilePiecesStopsAtAFailedPiece) {
  writeBytes(path("sheet.txt"), "keep me");
  const FileName name = file("sheet.txt");
  const int outcome = runInChild(
      [&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1000, 1000};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 100;
        std::vector<bool> accepted;
        const WriteResult result = writeFilePieces(name, [&](const PieceSink& sink) {
          for (int i = 0; i < 3; ++i) accepted.push_back(sink(std::string(600, 'x')));
        });
        if (accepted != std::vector<bool>{true, false, false}) return 101;
        return result ? 200 : result.error().value();
      },
      false);
  EXPECT_EQ(outcome, EFBIG);
  EXPECT_EQ(readBytes(path("sheet.txt")), "keep me");
  EXPECT_EQ(entries(), std::vector<std::string>{"sheet.txt"});
}

TEST_F(FileTest, WriteNewFileBytesNeverOverwrites) {
  ASSERT_TRUE(writeNewFileBytes(file("summary.txt"), std::string("a\0b", 3)));
  EXPECT_EQ(readBytes(path("summary.txt")), std::string("a\0b", 3));

  const WriteResult taken = writeNewFileBytes(file("summary.txt"), "other");
  EXPECT_FALSE(taken);
  EXPECT_EQ(taken.error(), std::errc::file_exists);
  EXPECT_EQ(readBytes(path("summary.txt")), std::string("a\0b", 3));

  // A link that points nowhere takes the name too.
  fs::create_symlink("gone.txt", path("dangling.txt"));
  fs::create_directory(path("folder"));
  for (const char* name : {"dangling.txt", "folder"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(writeNewFileBytes(file(name), "x"));
  }
  EXPECT_FALSE(fs::exists(path("gone.txt")));
  EXPECT_EQ(writeNewFileBytes(file("missing/a.txt"), "x").error(),
            std::errc::no_such_file_or_directory);
  EXPECT_EQ(entries(), (std::vector<std::string>{"dangling.txt", "folder", "summary.txt"}));
}

TEST_F(FileTest, SheetNameExistsRightAfterWritingAndIsUtf8OnDisk) {
  const FileName name = FileName::fromNative(dir_).child(FileName::fromText(kSheetName));
  ASSERT_TRUE(writeFileBytes(name, "x"));
  EXPECT_TRUE(fs::exists(name.native()));
  EXPECT_EQ(entries(), std::vector<std::string>{"打乱的习题[1].txt"});
  const FileResult<Bytes> back = readFileBytes(name);
  ASSERT_TRUE(back);
  EXPECT_EQ(back.value(), "x");
}

TEST_F(FileTest, FoldersOutsideCodePage936WorkEndToEnd) {
  const std::string folder = path("😀𠀀");
  fs::create_directory(folder);
  const FileName name = FileName::fromNative(folder + "/bank.txt");
  ASSERT_TRUE(writeFileBytes(name, "q//a\r\n"));
  EXPECT_TRUE(fs::exists(name.native()));
  const FileResult<Bytes> back = readFileBytes(name);
  ASSERT_TRUE(back);
  EXPECT_EQ(back.value(), "q//a\r\n");
  // The name in a message converts back to the very folder.
  EXPECT_EQ(FileName::fromText(name.toText()), name);
}

TEST(StartFolderTest, IsTheAbsoluteCurrentFolder) {
  const FileName folder = startFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.native().front(), '/');
  EXPECT_TRUE(fs::equivalent(folder.native(), fs::current_path()));
}

TEST(ErrorTextTest, IsTheSystemsReasonInCodePage936) {
  EXPECT_EQ(errorText(errorOf(ENOENT)), utf8ToCp936(std::strerror(ENOENT)));
  EXPECT_EQ(errorText(std::make_error_code(std::errc::is_a_directory)),
            utf8ToCp936(std::strerror(EISDIR)));
  EXPECT_FALSE(errorText(errorOf(EACCES)).empty());
  EXPECT_FALSE(errorText(errorOf(123456)).empty());
}

}  // namespace
}  // namespace drill
