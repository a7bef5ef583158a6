// Whole-file reads and atomic whole-file writes with the Windows API.
//
// Names travel as UTF-8 and are widened to UTF-16 at the system call, so that a folder
// whose name lies outside code page 936 still works. Every name is handed to the system
// as a "\\?\" full path: a sheet in a deep folder is not refused at 260 characters.
// Errors keep the system's own code (std::system_category), which libstdc++ compares
// equal to the portable std::errc values.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/codepage.h"
#include "core/file.h"
#include "core/line_pieces.h"

namespace drill {
namespace {

std::error_code lastError() {
  return std::error_code(static_cast<int>(GetLastError()), std::system_category());
}

std::error_code errorOf(std::errc error) { return std::make_error_code(error); }

// The name as the system should see it: the full path, in the "\\?\" form that lifts
// the 260-character limit (a relative name is completed from the current folder, as the
// system would do anyway). Empty when the name is no valid UTF-8 or has no full path.
std::wstring systemPath(const FileName& name) {
  const std::wstring wide = name.wide();
  if (wide.empty()) return std::wstring();
  const std::wstring_view kLong = L"\\\\?\\";
  if (wide.starts_with(kLong)) return wide;
  const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return std::wstring();
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return std::wstring();
  full.resize(length);
  // Devices ("NUL" becomes \\.\NUL) are left as they are: no file is meant.
  if (full.starts_with(L"\\\\.\\")) return full;
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);  // \\server\share
  return std::wstring(kLong) + full;
}

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() { close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  HANDLE get() const { return handle_; }
  void reset(HANDLE handle) {
    close();
    handle_ = handle;
  }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  // Closes now; false when closing failed (a late write error can show up here).
  bool close() {
    if (!valid()) return true;
    const bool ok = CloseHandle(handle_) != 0;
    handle_ = INVALID_HANDLE_VALUE;
    return ok;
  }

 private:
  HANDLE handle_;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// The most one ReadFile or WriteFile call moves.
constexpr DWORD kChunk = 1u << 30;

DWORD attributesOf(const std::wstring& path) { return GetFileAttributesW(path.c_str()); }
bool isFolder(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool writeAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD piece = static_cast<DWORD>(std::min<size_t>(bytes.size(), kChunk));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), piece, &written, nullptr)) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// The file a write should replace: what a symbolic link points to, so that writing
// through a link replaces the content and keeps the link.
std::wstring writeTarget(const std::wstring& path) {
  const DWORD attributes = attributesOf(path);
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    return path;
  }
  Handle file(CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                          FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.valid()) return path;
  wchar_t buffer[32768];
  const DWORD length = GetFinalPathNameByHandleW(file.get(), buffer, std::size(buffer),
                                                 FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  if (length == 0 || length >= std::size(buffer)) return path;
  return std::wstring(buffer, length);
}

// A fresh, empty file beside `target` whose name nobody else uses; the handle is
// open for writing and the name comes back in `name`.
HANDLE createTemporaryBeside(const std::wstring& target, std::wstring& name) {
  const size_t slash = target.find_last_of(L"\\/");
  const std::wstring folder = target.substr(0, slash + 1);
  // Short, so that the temporary name never runs into a limit the target itself meets.
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    wchar_t leaf[32];
    swprintf(leaf, std::size(leaf), L"~ds%lx-%x.tmp", GetCurrentProcessId(), ++counter);
    name = folder + leaf;
    HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

enum class Replace { Existing, Never };

WriteResult writeAtomically(const FileName& name,
                            const std::function<void(const PieceSink&)>& produce, Replace replace) {
  if (name.empty()) return errorOf(std::errc::no_such_file_or_directory);
  const std::wstring path = systemPath(name);
  if (path.empty()) return errorOf(std::errc::invalid_argument);
  const std::wstring target = writeTarget(path);

  const DWORD oldAttributes = attributesOf(target);
  if (oldAttributes != INVALID_FILE_ATTRIBUTES) {
    if (isFolder(oldAttributes)) return errorOf(std::errc::is_a_directory);
    if (replace == Replace::Never) return errorOf(std::errc::file_exists);
    // Windows refuses to rename over a read-only file anyway; saying so first also holds
    // where the attribute is only a permission bit that an administrator passes (Wine).
    if (oldAttributes & FILE_ATTRIBUTE_READONLY) {
      return std::error_code(ERROR_ACCESS_DENIED, std::system_category());
    }
    // Ask before writing anything whether the file may be written at all (read-only,
    // denied to this user, held open without sharing); opening it changes nothing.
    Handle probe(CreateFileW(target.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!probe.valid()) return lastError();
  }

  std::wstring temporary;
  Handle file(createTemporaryBeside(target, temporary));
  if (!file.valid()) return lastError();
  auto discard = [&](std::error_code error) -> WriteResult {
    file.close();
    DeleteFileW(temporary.c_str());
    return error;
  };
  // The first piece that fails decides the reason; later pieces are refused at once.
  std::error_code pieceError;
  produce([&](std::string_view piece) {
    if (pieceError) return false;
    if (writeAll(file.get(), piece)) return true;
    pieceError = lastError();
    return false;
  });
  if (pieceError) return discard(pieceError);
  if (!FlushFileBuffers(file.get()) || !file.close()) return discard(lastError());
  // A replaced file keeps the attributes a user may have given it (hidden, archive).
  constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                          FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  if (oldAttributes != INVALID_FILE_ATTRIBUTES && (oldAttributes & kKept) != 0) {
    SetFileAttributesW(temporary.c_str(), oldAttributes & kKept);
  }
  // Without MOVEFILE_REPLACE_EXISTING the rename fails when the name was taken in the
  // meantime, so a new file never overwrites one.
  const DWORD flags =
      MOVEFILE_WRITE_THROUGH | (replace == Replace::Existing ? MOVEFILE_REPLACE_EXISTING : 0);
  if (!MoveFileExW(temporary.c_str(), target.c_str(), flags)) return discard(lastError());
  return std::monostate{};
}

}  // namespace

namespace {

// Opens `name` for reading if it is a file on a disk; why not otherwise.
std::error_code openForReading(const FileName& name, Handle& file) {
  if (name.empty()) return errorOf(std::errc::no_such_file_or_directory);
  const std::wstring path = systemPath(name);
  if (path.empty()) return errorOf(std::errc::invalid_argument);
  if (isFolder(attributesOf(path))) return errorOf(std::errc::is_a_directory);
  // Others may go on reading, writing, renaming or deleting the file meanwhile.
  file.reset(CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return lastError();
  // Only files on a disk: a console, a printer port or a pipe could wait for ever.
  if (GetFileType(file.get()) != FILE_TYPE_DISK) return errorOf(std::errc::invalid_argument);
  return {};
}

std::optional<FileStamp> stampOf(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file, &info)) return std::nullopt;
  auto join = [](DWORD high, DWORD low) { return (uint64_t{high} << 32) | low; };
  FileStamp stamp;
  stamp.volume = info.dwVolumeSerialNumber;
  stamp.file = join(info.nFileIndexHigh, info.nFileIndexLow);
  stamp.size = join(info.nFileSizeHigh, info.nFileSizeLow);
  stamp.modified = static_cast<int64_t>(
      join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime));
  stamp.changed = static_cast<int64_t>(
      join(info.ftCreationTime.dwHighDateTime, info.ftCreationTime.dwLowDateTime));
  return stamp;
}

}  // namespace

FileResult<Bytes> readFileBytes(const FileName& name, std::optional<FileStamp>* stamp) {
  Handle file(INVALID_HANDLE_VALUE);
  if (const std::error_code error = openForReading(name, file)) return error;
  const std::optional<FileStamp> before = stampOf(file.get());

  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size)) return lastError();
  Bytes bytes;
  // One byte more than the size, so a file that grew meanwhile is noticed and read on.
  bytes.resize(static_cast<size_t>(size.QuadPart) + 1);
  size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
    const DWORD piece = static_cast<DWORD>(std::min<size_t>(bytes.size() - filled, kChunk));
    DWORD read = 0;
    if (!ReadFile(file.get(), bytes.data() + filled, piece, &read, nullptr)) return lastError();
    if (read == 0) break;
    filled += read;
  }
  bytes.resize(filled);
  if (stamp != nullptr) {
    // The stamp stands for these bytes only if nothing changed while they were read.
    const std::optional<FileStamp> after = stampOf(file.get());
    *stamp =
        before && after && *before == *after && after->size == bytes.size() ? after : std::nullopt;
  }
  return bytes;
}

FileResult<std::monostate> readFileLines(const FileName& name, size_t pieceBytes,
                                         const std::function<bool(std::string_view)>& take) {
  Handle file(INVALID_HANDLE_VALUE);
  if (const std::error_code error = openForReading(name, file)) return error;
  std::error_code failed;
  const bool read = takeLinePieces(
      [&](char* into, size_t most) -> std::optional<size_t> {
        DWORD got = 0;
        if (!ReadFile(file.get(), into, static_cast<DWORD>(std::min<size_t>(most, kChunk)), &got,
                      nullptr)) {
          failed = lastError();
          return std::nullopt;
        }
        return got;
      },
      pieceBytes, take);
  if (!read) return failed;
  return std::monostate{};
}

FileResult<FileStamp> fileStamp(const FileName& name) {
  Handle file(INVALID_HANDLE_VALUE);
  if (const std::error_code error = openForReading(name, file)) return error;
  const std::optional<FileStamp> stamp = stampOf(file.get());
  if (!stamp) return lastError();
  return *stamp;
}

WriteResult writeFileBytes(const FileName& name, std::string_view bytes) {
  return writeAtomically(
      name, [bytes](const PieceSink& sink) { sink(bytes); }, Replace::Existing);
}

WriteResult writeFilePieces(const FileName& name,
                            const std::function<void(const PieceSink&)>& produce) {
  return writeAtomically(name, produce, Replace::Existing);
}

WriteResult writeNewFileBytes(const FileName& name, std::string_view bytes) {
  return writeAtomically(
      name, [bytes](const PieceSink& sink) { sink(bytes); }, Replace::Never);
}

std::wstring FileName::wide() const {
  if (native_.empty()) return std::wstring();
  const int size = static_cast<int>(native_.size());
  const int units =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, native_.data(), size, nullptr, 0);
  if (units <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, native_.data(), size, wide.data(), units);
  return wide;
}

FileName FileName::fromWide(std::wstring_view wide) {
  if (wide.empty()) return FileName();
  const int size = static_cast<int>(wide.size());
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return FileName();
  std::string utf8(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), bytes, nullptr, nullptr);
  return fromNative(std::move(utf8));
}

FileName startFolder() {
  const DWORD needed = GetCurrentDirectoryW(0, nullptr);
  if (needed == 0) return FileName();
  std::wstring folder(needed, L'\0');
  const DWORD length = GetCurrentDirectoryW(needed, folder.data());
  if (length == 0 || length >= needed) return FileName();
  folder.resize(length);
  return FileName::fromWide(folder);
}

Text errorText(const std::error_code& error) {
  if (error.category() == std::system_category()) {
    // The system's own sentence, in the language of the user's Windows.
    wchar_t* message = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(error.value()), 0, reinterpret_cast<wchar_t*>(&message), 0,
        nullptr);
    if (length != 0 && message != nullptr) {
      std::wstring_view text(message, length);
      while (!text.empty() &&
             (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) {
        text.remove_suffix(1);
      }
      Text inner = utf16ToInner(
          std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
      LocalFree(message);
      if (!inner.empty()) return inner;
    } else if (message != nullptr) {
      LocalFree(message);
    }
  }
  // The portable codes (and a system code without a sentence): the C library's English.
  return utf8ToInner(error.message());
}

}  // namespace drill
