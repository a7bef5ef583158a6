// Whole-file reads and atomic whole-file writes: the program's only file system access.
//
// Contents are raw bytes: nothing is translated on the way in or out. No operation
// reports to the user; each returns a [[nodiscard]] result carrying std::error_code, and
// the caller builds the one message from the file name and errorText(). Nothing here
// depends on the process's current directory: names are used as given.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>

#include "core/file_name.h"
#include "core/text.h"

namespace drill {

// A value, or the operating system's reason why there is none.
template <typename T>
class [[nodiscard]] FileResult {
 public:
  FileResult(T value) : value_(std::move(value)) {}     // NOLINT: implicit on purpose
  FileResult(std::error_code error) : error_(error) {}  // NOLINT

  bool ok() const { return !error_; }
  explicit operator bool() const { return ok(); }
  const std::error_code& error() const { return error_; }
  // The value; meaningful only when ok().
  T& value() { return value_; }
  const T& value() const { return value_; }

 private:
  T value_{};
  std::error_code error_;
};

using WriteResult = FileResult<std::monostate>;

// What tells whether a file has changed: which file it is, its size and the times of
// its last changes, in the system's own units. Equal stamps mean unchanged content, as
// far as the file system's clock can tell: two same-size writes within one of its ticks
// (a few milliseconds) can leave the same stamp.
struct FileStamp {
  uint64_t volume = 0, file = 0, size = 0;
  int64_t modified = 0, changed = 0;
  bool operator==(const FileStamp&) const = default;
};

// The whole file's bytes, NUL and 0x1A included. Fails for an empty name, a missing or
// unreadable file, a directory (is_a_directory) and anything else that is not a regular
// file (invalid_argument); a FIFO is never waited on. When `stamp` is given it gets the
// file's stamp as the bytes were read, or nullopt when the file changed meanwhile.
FileResult<Bytes> readFileBytes(const FileName& name, std::optional<FileStamp>* stamp = nullptr);

// The file's bytes in pieces of whole lines, for a look at a file too large to hold
// whole: each piece but the last ends just after an LF, and holds about `pieceBytes`
// bytes, or one line that is longer. `take` gets the pieces in order and returns false
// to stop early. Fails as readFileBytes does.
FileResult<std::monostate> readFileLines(const FileName& name, size_t pieceBytes,
                                         const std::function<bool(std::string_view)>& take);

// The file's stamp now; fails as readFileBytes does.
FileResult<FileStamp> fileStamp(const FileName& name);

// Replaces the file's content with `bytes` atomically: the bytes go to a temporary file
// in the same folder, which is flushed and renamed over the target. On any failure the
// target is left exactly as it was and the temporary file is removed. Fails (touching
// nothing) for an empty name, a missing or unwritable folder, or an existing target
// that may not be written. A replaced file keeps its permission bits; a new one gets
// the permissions the user's file-creation mask allows. Writing through a symbolic link
// replaces the file it points to and keeps the link.
WriteResult writeFileBytes(const FileName& name, std::string_view bytes);

// Receives the pieces of a file being written; false when a piece could not be written,
// after which the producer should stop.
using PieceSink = std::function<bool(std::string_view)>;

// As writeFileBytes, for a file too large to be held whole: `produce` hands the pieces
// one after another to the sink it is given. A failed piece fails the write with its
// reason, and the target stays as it was.
WriteResult writeFilePieces(const FileName& name,
                            const std::function<void(const PieceSink&)>& produce);

// Writes a new file; fails with file_exists when the name is taken, so nothing is ever
// overwritten. Atomic like writeFileBytes.
WriteResult writeNewFileBytes(const FileName& name, std::string_view bytes);

// The folder the process started in, as an absolute name; empty when it cannot be told.
// Called once, by a front end at start-up.
FileName startFolder();

// The operating system's reason for an error, for a message to the user.
Text errorText(const std::error_code& error);

}  // namespace drill
