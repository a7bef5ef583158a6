// Whole-file reads and atomic whole-file writes on POSIX systems.
#include "core/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>

#include "core/codepage.h"
#include "core/line_pieces.h"
#include "core/memory_hint.h"
#include "core/side_by_side.h"
#include "core/tuning.h"

namespace drill {
namespace {

std::error_code lastError() { return std::error_code(errno, std::generic_category()); }
std::error_code errorOf(std::errc code) { return std::make_error_code(code); }

// The file-creation mask, read once before main() runs: umask() can only be read by
// setting it, which is not safe while other threads (Qt's) may create files.
const mode_t kCreationMask = [] {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}();

// Writes everything, retrying short writes and interruptions; false with errno set.
bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Reads [from, to) of the file into `data` from `from` on, until the range is full or the
// file ends; the bytes read, or errno's value in `error`.
size_t readRange(int fd, char* data, size_t from, size_t to, int& error) {
  size_t got = 0;
  while (from + got < to) {
    const ssize_t n =
        ::pread(fd, data + from + got, to - from - got, static_cast<off_t>(from + got));
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return got;
}

// Reads to the end of the file in one buffer; false with errno set.
bool readToEnd(int fd, size_t expected, Bytes& out) {
  // One byte more than expected, so a file that grew meanwhile is noticed and read on.
  out.reserve(expected + 1);
  preferHugePages(out.data(), out.capacity());
  // Filling the buffer with zeros first touches all of it on this thread; a large one is
  // given its memory on two threads before.
  if (expected >= tuning().bytesForPopulatingSideBySide) {
    populateSideBySide(out.data(), expected + 1);
  }
  out.resize(expected + 1);
  size_t filled = 0;
  int error = 0;
  if (expected >= tuning().fileBytesForTwoReads) {
    // A large file's second half is read on a second thread: the copies out of the
    // system's cache take two cores half the time.
    const size_t middle = expected / 2;
    size_t first = 0, second = 0;
    int secondError = 0;
    runSideBySide([&] { first = readRange(fd, out.data(), 0, middle, error); },
                  [&] { second = readRange(fd, out.data(), middle, expected, secondError); });
    if (error == 0 && first == middle) error = secondError;
    if (error != 0) {
      errno = error;
      return false;
    }
    // A file that shrank meanwhile is read on from where its first half ended.
    filled = first < middle ? first : middle + second;
  }
  for (;;) {
    if (filled == out.size()) out.resize(out.size() * 2);
    const size_t got = readRange(fd, out.data(), filled, out.size(), error);
    if (error != 0) {
      errno = error;
      return false;
    }
    filled += got;
    if (filled < out.size()) break;  // the end of the file
  }
  out.resize(filled);
  return true;
}

// The path a write should replace: the file a symbolic link points to, so that writing
// through a link replaces the content and keeps the link.
std::string writeTarget(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* resolved = ::realpath(path.c_str(), nullptr)) {
      std::string target(resolved);
      std::free(resolved);
      return target;
    }
  }
  return path;
}

// The temporary file beside `target`: its name adds 8 bytes to the target's; for a
// target whose name is nearly as long as a name may be, only the start of it is kept,
// cut between UTF-8 characters.
std::string temporaryPattern(const std::string& target) {
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  size_t kept = std::min(base.size(), size_t{NAME_MAX} - 8);
  while (kept > 0 && kept < base.size() &&
         (static_cast<unsigned char>(base[kept]) & 0xC0) == 0x80) {
    --kept;
  }
  return folder + "." + base.substr(0, kept) + ".XXXXXX";
}

enum class Replace { Allowed, Refused };

WriteResult writeAtomically(const FileName& name,
                            const std::function<void(const PieceSink&)>& produce, Replace replace) {
  if (name.empty()) return errorOf(std::errc::no_such_file_or_directory);
  const std::string target = writeTarget(name.native());

  // Refuse what may not be written before anything is created. Root passes access()
  // on any file, so a file without a single write permission bit counts as read-only
  // too.
  mode_t mode = 0666 & ~kCreationMask;
  struct stat st;
  if (::stat(target.c_str(), &st) == 0) {
    if (replace == Replace::Refused) return errorOf(std::errc::file_exists);
    if (S_ISDIR(st.st_mode)) return errorOf(std::errc::is_a_directory);
    // A pipe or device in the sheet's place is refused, as reads refuse it, rather than
    // silently swapped for a file.
    if (!S_ISREG(st.st_mode)) return errorOf(std::errc::invalid_argument);
    if (::access(target.c_str(), W_OK) != 0) return lastError();
    if ((st.st_mode & 0222) == 0) return errorOf(std::errc::permission_denied);
    mode = st.st_mode & 07777;
  } else if (errno != ENOENT) {
    return lastError();
  }

  std::string temp = temporaryPattern(target);
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return lastError();

  int error = 0;
  // The disk is set to work every few megabytes, so that the fsync at the end finds most
  // of a large file on its way rather than all of it still to write.
  constexpr size_t kWritebackStep = size_t{8} << 20;
  off_t written = 0, handedOver = 0;
  produce([&](std::string_view piece) {
    while (error == 0 && !piece.empty()) {
      const std::string_view part = piece.substr(0, kWritebackStep);
      if (!writeAll(fd, part)) {
        error = errno;
        break;
      }
      piece.remove_prefix(part.size());
      written += static_cast<off_t>(part.size());
      if (written - handedOver >= static_cast<off_t>(kWritebackStep)) {
#if defined(SYNC_FILE_RANGE_WRITE)
        // Only a start: failures show in the fsync below.
        ::sync_file_range(fd, handedOver, written - handedOver, SYNC_FILE_RANGE_WRITE);
#endif
        handedOver = written;
      }
    }
    return error == 0;
  });
  if (error == 0 && (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0)) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0) {
    // link() never replaces: a name taken meanwhile makes the new file fail, not vanish.
    const int moved = replace == Replace::Allowed ? ::rename(temp.c_str(), target.c_str())
                                                  : ::link(temp.c_str(), target.c_str());
    if (moved != 0) error = errno;
    if (moved == 0 && replace == Replace::Refused) ::unlink(temp.c_str());
  }
  if (error != 0) {
    ::unlink(temp.c_str());
    return std::error_code(error, std::generic_category());
  }
  return std::monostate{};
}

}  // namespace

namespace {

FileStamp stampOf(const struct stat& st) {
  FileStamp stamp;
  stamp.volume = static_cast<uint64_t>(st.st_dev);
  stamp.file = static_cast<uint64_t>(st.st_ino);
  stamp.size = static_cast<uint64_t>(st.st_size);
  stamp.modified = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  stamp.changed = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  return stamp;
}

// Opens `name` for reading if it is a regular file: its descriptor and status, or why
// not. Never waits on a FIFO.
std::error_code openRegular(const FileName& name, int& fd, struct stat& st) {
  if (name.empty()) return errorOf(std::errc::no_such_file_or_directory);
  fd = ::open(name.native().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return lastError();
  std::error_code error;
  if (::fstat(fd, &st) != 0) {
    error = lastError();
  } else if (S_ISDIR(st.st_mode)) {
    error = errorOf(std::errc::is_a_directory);
  } else if (!S_ISREG(st.st_mode)) {
    error = errorOf(std::errc::invalid_argument);
  }
  if (error) ::close(fd);
  return error;
}

}  // namespace

FileResult<Bytes> readFileBytes(const FileName& name, std::optional<FileStamp>* stamp) {
  int fd = -1;
  struct stat before;
  if (const std::error_code error = openRegular(name, fd, before)) return error;
  std::error_code error;
  Bytes bytes;
  if (!readToEnd(fd, before.st_size > 0 ? static_cast<size_t>(before.st_size) : 0, bytes)) {
    error = lastError();
  } else if (stamp != nullptr) {
    // The stamp stands for these bytes only if nothing changed while they were read.
    struct stat after;
    *stamp = std::nullopt;
    if (::fstat(fd, &after) == 0 && stampOf(after) == stampOf(before) &&
        static_cast<uint64_t>(bytes.size()) == stampOf(after).size) {
      *stamp = stampOf(after);
    }
  }
  ::close(fd);
  if (error) return error;
  return bytes;
}

FileResult<std::monostate> readFileLines(const FileName& name, size_t pieceBytes,
                                         const std::function<bool(std::string_view)>& take) {
  int fd = -1;
  struct stat st;
  if (const std::error_code error = openRegular(name, fd, st)) return error;
  int error = 0;
  const bool read = takeLinePieces(
      [&](char* into, size_t most) -> std::optional<size_t> {
        for (;;) {
          const ssize_t n = ::read(fd, into, most);
          if (n >= 0) return static_cast<size_t>(n);
          if (errno != EINTR) {
            error = errno;
            return std::nullopt;
          }
        }
      },
      pieceBytes, take);
  ::close(fd);
  if (!read) return std::error_code(error, std::generic_category());
  return std::monostate{};
}

FileResult<FileStamp> fileStamp(const FileName& name) {
  int fd = -1;
  struct stat st;
  if (const std::error_code error = openRegular(name, fd, st)) return error;
  ::close(fd);
  return stampOf(st);
}

WriteResult writeFileBytes(const FileName& name, std::string_view bytes) {
  return writeAtomically(
      name, [bytes](const PieceSink& sink) { sink(bytes); }, Replace::Allowed);
}

WriteResult writeFilePieces(const FileName& name,
                            const std::function<void(const PieceSink&)>& produce) {
  return writeAtomically(name, produce, Replace::Allowed);
}

WriteResult writeNewFileBytes(const FileName& name, std::string_view bytes) {
  return writeAtomically(
      name, [bytes](const PieceSink& sink) { sink(bytes); }, Replace::Refused);
}

FileName startFolder() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  if (error) return FileName();
  return FileName::fromNative(folder.string());
}

Text errorText(const std::error_code& error) { return utf8ToInner(error.message()); }

}  // namespace drill
