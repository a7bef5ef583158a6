// Real temporary folders and whole files for the tests that touch the disk, so that each
// test folder does not grow its own copy of the same few helpers.
//
// The folders, reads and writes also build for Windows (the Windows tests use them under
// Wine); the immutable attribute is Linux only.
#pragma once

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "core/file.h"

namespace drill::testing {

// A fresh folder under the test's temporary directory, removed with everything in it,
// so that no test sees another's files or leaves its own behind.
class TempFolder {
 public:
  TempFolder() {
#ifdef _WIN32
    // No mkdtemp: try random names until one is new.
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
      const std::filesystem::path candidate = std::filesystem::path(::testing::TempDir()) /
                                              ("drill-" + std::to_string(random() % 1000000000));
      std::error_code error;
      if (std::filesystem::create_directory(candidate, error)) path_ = candidate;
    }
    if (path_.empty()) ADD_FAILURE() << "cannot make a folder in " << ::testing::TempDir();
#else
    std::string pattern = (std::filesystem::path(::testing::TempDir()) / "drill-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "mkdtemp failed for " << pattern << ": " << std::strerror(errno);
    }
    path_ = pattern;
#endif
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string file(std::string_view name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Writes a whole file, replacing what was there; a failed write fails the test, since
// every later check would be about the wrong bytes.
inline void writeBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << "cannot write " << path;
}

// A whole file's bytes ("" when it cannot be read), to compare with what a handler should
// have written; read in large pieces because some inputs are 100 MB.
inline std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);  // fails on folders
  if (!error) bytes.reserve(size);
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.append(buffer, static_cast<size_t>(in.gcount()));
  }
  return bytes;
}

#ifndef _WIN32
// Sets or clears the immutable attribute (what `chattr +i` does) on a file or folder;
// false where the file system or the privileges do not allow it. Root ignores file
// modes but not this attribute, so it is how a root test makes a place unwritable.
inline bool setImmutable(const std::filesystem::path& path, bool on) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return ok;
}

// The immutable attribute for as long as the guard lives, taken off again even when a
// check fails, so that the folder can still be removed. `on()` is false where it could
// not be set; the test then skips.
class ImmutableFile {
 public:
  explicit ImmutableFile(std::filesystem::path path)
      : path_(std::move(path)), on_(setImmutable(path_, true)) {}
  ~ImmutableFile() {
    if (on_) setImmutable(path_, false);
  }
  ImmutableFile(const ImmutableFile&) = delete;
  ImmutableFile& operator=(const ImmutableFile&) = delete;

  bool on() const { return on_; }

 private:
  std::filesystem::path path_;
  bool on_;
};

#endif  // _WIN32

// readFileLines of `name` in pieces of about `pieceBytes`: the pieces joined, each but
// the last checked to end just after an LF.
inline std::string readInLinePieces(const FileName& name, size_t pieceBytes) {
  std::string whole;
  bool lineEnded = true;  // by the piece before
  const FileResult<std::monostate> read =
      readFileLines(name, pieceBytes, [&](std::string_view piece) {
        EXPECT_TRUE(lineEnded) << "a piece ended inside a line: " << whole;
        whole += piece;
        lineEnded = !piece.empty() && piece.back() == '\n';
        return true;
      });
  EXPECT_TRUE(read.ok()) << read.error().message();
  return whole;
}

}  // namespace drill::testing
