// A live class; see live_class.h.
#include "live/live_class.h"

#include <algorithm>

#include "core/codepage.h"
#include "core/file.h"
#include "core/number.h"
#include "core/pupil_file_name.h"
#include "core/texts.h"
#include "generate/pupil_work.h"
#include "live/secure_random.h"
#include "print/print_file.h"

namespace drill {
namespace {

constexpr size_t kMostNameCharacters = 20;
constexpr size_t kMostNumberCharacters = 20;
// 128 bits: neither a browser token nor a sheet id can be guessed.
constexpr size_t kTokenBytes = 16;

// UTF-8 text without blanks (space, tab, U+3000) at either end.
std::string_view trimUtf8(std::string_view text) {
  for (;;) {
    // Blanks are removed one at a time until something else comes first, so runs of mixed spaces,
    // tabs and U+3000 all go, and a text of blanks alone ends empty.
    if (text.starts_with(' ') || text.starts_with('\t')) {
      text.remove_prefix(1);
    } else if (text.starts_with("\xe3\x80\x80")) {
      text.remove_prefix(3);
    } else {
      break;
    }
  }
  // The same for the end; for example a tab, "张三" and a U+3000 give "张三".
  for (;;) {
    if (text.ends_with(' ') || text.ends_with('\t')) {
      text.remove_suffix(1);
    } else if (text.ends_with("\xe3\x80\x80")) {
      text.remove_suffix(3);
    } else {
      return text;
    }
  }
}

// A typed name in the inner form: valid UTF-8, 1 to 20 characters after the blanks at
// its ends, none of them a control character (C0, DEL or C1).
std::optional<Text> readName(std::string_view utf8) {
  const std::string_view name = trimUtf8(utf8);
  // Trimming comes first, so a name of blanks alone is BadName rather than an empty name.
  if (name.empty() || !isValidUtf8(name)) return std::nullopt;
  size_t characters = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    const auto byte = static_cast<unsigned char>(name[i]);
    // Only C0 controls and DEL fall here; every byte of a multi-byte UTF-8 character is 0x80 or
    // above, so Chinese names never trip this test.
    if (byte < 0x20 || byte == 0x7f) return std::nullopt;
    // C1 controls are exactly the two-byte sequences 0xc2 0x80 .. 0xc2 0x9f; the text is known to
    // be valid UTF-8, so the next byte is a continuation byte.
    if (byte == 0xc2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) < 0xa0) {
      return std::nullopt;  // U+0080 .. U+009F
    }
    // Only bytes that are not continuation bytes (10xxxxxx) are counted, so each character counts
    // once: "张三" is six bytes and two characters.
    if ((byte & 0xc0) != 0x80) ++characters;
  }
  if (characters > kMostNameCharacters) return std::nullopt;
  return utf8ToInner(name);
}

// A 学号: ASCII letters and digits only, at most 20; empty is allowed.
std::optional<Text> readNumber(std::string_view utf8) {
  const std::string_view number = trimUtf8(utf8);
  // Bytes equal characters here, because the loop below lets only ASCII through.
  if (number.size() > kMostNumberCharacters) return std::nullopt;
  for (const char c : number) {
    const bool letterOrDigit =
        (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letterOrDigit) return std::nullopt;
  }
  // An empty 学号 is a valid result and makes the pupil known by name alone.
  return Text(number);
}

}  // namespace

TextFile copyTextFile(const TextFile& file) {
  // The copy is rebuilt from bytes so that it owns its buffer: Cp936 text is taken as its bytes,
  // other encodings are encoded again, after the byte order mark for the encoding.
  const Encoding encoding = file.encoding();
  Bytes bytes(byteOrderMark(encoding));
  bytes += encoding == Encoding::Cp936 ? Bytes(file.text()) : encodeText(file.text(), encoding);
  return TextFile::fromBytes(std::move(bytes));
}

LiveClass::LiveClass(LiveClassSetup setup, LiveClassListener& listener)
    : setup_(std::move(setup)), listener_(listener), random_(setup_.clock) {
  // The names are kept apart so that enter can test the roster and the name page can list it.
  for (const Pupil& pupil : setup_.roster) rosterNames_.push_back(pupil.name);
}

FileName LiveClass::sheetPath(std::string_view piece) const {
  return setup_.folder.child(
      FileName::fromText(concatText(texts::sheetNamePrefix, piece, texts::sheetNameSuffix)));
}

std::vector<FileName> LiveClass::earlierWork() const {
  std::vector<FileName> held;
  // Each roster pupil is looked up under the file-name piece of the name alone, the file a pupil
  // without a 学号 gets; only a read that succeeds and finds work adds the path.
  for (const Pupil& pupil : setup_.roster) {
    const FileName path = sheetPath(pupilFileName(pupil.name));
    const FileResult<bool> work = fileHoldsPupilWork(path, setup_.settings);
    if (work && work.value()) held.push_back(path);
  }
  return held;
}

LiveClass::Entry LiveClass::enter(std::string_view nameUtf8, std::string_view numberUtf8,
                                  std::string_view browser) {
  // Input is read before the lock is taken, so a bad post never waits on other threads.
  const std::optional<Text> name = readName(nameUtf8);
  if (!name) return {EnterOutcome::BadName, std::string(browser)};
  const std::optional<Text> number = readNumber(numberUtf8);
  if (!number) return {EnterOutcome::BadNumber, std::string(browser)};
  // An empty roster admits any name; otherwise the trimmed name must equal a roster name exactly.
  if (!rosterNames_.empty() &&
      std::find(rosterNames_.begin(), rosterNames_.end(), *name) == rosterNames_.end()) {
    return {EnterOutcome::NotOnRoster, std::string(browser)};
  }
  // For example 学号 "12" and name "李明" give "12-李明", the text the teacher is shown.
  const Text pupilText = number->empty() ? *name : concatText(*number, "-", *name);

  std::unique_lock lock(mutex_);
  // Once end() has run no one enters, not even a pupil already known.
  if (ended_) return {EnterOutcome::Ended, std::string(browser)};
  const auto known = browsers_.find(browser);
  Entrant* const browserPupil = known == browsers_.end() ? nullptr : known->second;
  // A browser already known keeps its token; any other browser, even one that sends a token never
  // given out, gets a new random one.
  std::string token = browserPupil ? std::string(browser) : secureRandomHex(kTokenBytes);
  // An empty token means the random source gave nothing; the pupil is refused rather than handed a
  // token that could be guessed.
  if (token.empty()) return {EnterOutcome::CannotCheck, std::string(browser)};

  // A pupil is the same only when both name and 学号 match, so one name with two different 学号 makes
  // two pupils.
  for (const std::unique_ptr<Entrant>& pupil : pupils_) {
    if (pupil->name != *name || pupil->number != *number) continue;
    // The same pupil again: on this browser, or on another computer when a 学号 says
    // it is the same pupil. A bare name is another child's until proved otherwise.
    if (browserPupil != pupil.get() && number->empty()) {
      // With a 学号, a second browser is bound to the same entrant while the first keeps its
      // binding, so both see one sheet.
      return {EnterOutcome::NameTaken, std::string(browser)};
    }
    // No new sheet is drawn and the listener is not told for a pupil who comes back.
    browsers_[token] = pupil.get();
    return {EnterOutcome::Entered, token};
  }

  // A new pupil: a file name no other pupil of the class has.
  const Text piece = pupilFileName(*name, *number);
  Text fileKey = pupilFileNameKey(piece);
  Text filePiece = piece;
  // Taken file names are compared by key rather than by piece; if "李明" is taken, "李明-2" is tried,
  // then "李明-3", until no entrant holds the key.
  for (int32_t suffix = 2;; ++suffix) {
    const bool taken = std::any_of(pupils_.begin(), pupils_.end(),
                                   [&](const auto& p) { return p->fileKey == fileKey; });
    if (!taken) break;
    filePiece = concatText(piece, "-", intToText(suffix));
    fileKey = pupilFileNameKey(filePiece);
  }
  const FileName path = sheetPath(filePiece);
  // An earlier class's answered sheet of this name stays as it is.
  const FileResult<bool> earlier = fileHoldsPupilWork(path, setup_.settings);
  // A missing file is the usual case and lets the pupil in; an existing file with work, or any
  // other error, refuses, so a file is never written over unchecked.
  if (earlier) {
    if (earlier.value()) return {EnterOutcome::EarlierWork, std::string(browser)};
  } else if (earlier.error() != std::errc::no_such_file_or_directory) {
    return {EnterOutcome::CannotCheck, std::string(browser)};
  }

  auto pupil = std::make_unique<Entrant>();
  pupil->pupil = pupilText;
  pupil->name = *name;
  pupil->number = *number;
  pupil->path = path;
  pupil->fileKey = fileKey;
  pupil->filePiece = filePiece;
  // Drawn while the lock is held, as random_ is shared by every entering thread.
  pupil->sheet =
      std::make_shared<const PupilSheet>(drawPupilSheet(*setup_.bank, setup_.settings, random_));
  // The sheet id is apart from the browser token, so a hand-in must name the sheet as well as come
  // from its browser.
  pupil->sheetId = secureRandomHex(kTokenBytes);
  if (pupil->sheetId.empty()) return {EnterOutcome::CannotCheck, std::string(browser)};
  // The entrant is recorded only after every check has passed.
  browsers_[token] = pupil.get();
  pupils_.push_back(std::move(pupil));
  const ClassCounts now{static_cast<int32_t>(pupils_.size()),
                        static_cast<int32_t>(handedIn_.size())};
  // The counts are taken under the lock so they match this entry; the listener is called without
  // it, so a slow listener holds up no other request.
  lock.unlock();
  listener_.pupilEntered(pupilText, now);
  return {EnterOutcome::Entered, token};
}

std::optional<PupilView> LiveClass::pupil(std::string_view browser) const {
  std::lock_guard lock(mutex_);
  const auto known = browsers_.find(browser);
  if (known == browsers_.end()) return std::nullopt;
  const Entrant& p = *known->second;
  // The view holds shared pointers, so it stays usable after the lock is released.
  return PupilView{p.pupil, p.sheet, p.sheetId, p.result};
}

LiveClass::HandIn LiveClass::handIn(std::string_view browser, std::string_view sheetId,
                                    std::span<const std::pair<std::string, std::string>> fields) {
  std::unique_lock lock(mutex_);
  if (ended_) return {HandInOutcome::Ended, {}};
  const auto known = browsers_.find(browser);
  if (known == browsers_.end()) return {HandInOutcome::NoPupil, {}};
  Entrant& pupil = *known->second;
  // A page left open from another sheet posts a different id and is refused.
  if (sheetId != pupil.sheetId) return {HandInOutcome::NotYourSheet, {}};
  if (pupil.result) return {HandInOutcome::AlreadyHandedIn, {}};
  // A second post for a sheet that is still being written gets Busy, so the same file is not
  // written twice at once.
  if (pupil.saving) return {HandInOutcome::Busy, {}};
  // The field named "sheet" carries the sheet id and is passed over when answers are read.
  static constexpr std::string_view kSheetField[] = {"sheet"};
  std::optional<SheetAnswers> answers = readAnswers(fields, *pupil.sheet, kSheetField);
  if (!answers) return {HandInOutcome::BadAnswers, {}};
  // The flag is set and the fields needed are copied under the lock, so the slow write and review
  // run unlocked while end() waits on the flag.
  pupil.saving = true;
  const std::shared_ptr<const PupilSheet> sheet = pupil.sheet;
  const FileName path = pupil.path;
  const Text pupilText = pupil.pupil;
  lock.unlock();

  // Written whole or not at all, then marked from the disk as 核对答案 marks a file.
  std::optional<SheetResult> result;
  std::error_code failure;
  // The sheet is read back from the disk and marked as any checked file is, so the mark shown
  // matches a later check of the folder.
  const WriteResult written = writeFileBytes(path, answeredSheetBytes(*sheet, *answers));
  if (!written) {
    failure = written.error();
  } else {
    const FileName sheets[] = {path};
    std::vector<SheetResult> reviewed = reviewSheetFiles(*setup_.bank, sheets, setup_.settings);
    // Exactly one file was given for review, so any other count is taken as an I/O error.
    if (reviewed.size() != 1) {
      failure = std::make_error_code(std::errc::io_error);
    } else if (reviewed.front().status == SheetStatus::Unreadable ||
               reviewed.front().status == SheetStatus::Unwritable) {
      failure = reviewed.front().error;
    } else {
      result = std::move(reviewed.front());
    }
  }

  lock.lock();
  // The flag is cleared on both paths before waking end(), and with no result the pupil may post
  // again.
  pupil.saving = false;
  if (!result) {
    lock.unlock();
    savingDone_.notify_all();
    listener_.notSaved(pupilText, path, failure);
    return {HandInOutcome::NotSaved, std::move(*answers)};
  }
  pupil.result = std::make_shared<const SheetResult>(std::move(*result));
  // A pupil is added here only once, since a set result makes later posts AlreadyHandedIn.
  handedIn_.push_back(&pupil);
  const ClassCounts now{static_cast<int32_t>(pupils_.size()),
                        static_cast<int32_t>(handedIn_.size())};
  const std::shared_ptr<const SheetResult> kept = pupil.result;
  lock.unlock();
  savingDone_.notify_all();
  listener_.handedIn(pupilText, *kept, now);
  return {HandInOutcome::HandedIn, {}};
}

ClassCounts LiveClass::counts() const {
  std::lock_guard lock(mutex_);
  return {static_cast<int32_t>(pupils_.size()), static_cast<int32_t>(handedIn_.size())};
}

std::vector<std::pair<Text, Text>> LiveClass::scores() const {
  std::lock_guard lock(mutex_);
  std::vector<std::pair<Text, Text>> rows;
  for (const std::unique_ptr<Entrant>& pupil : pupils_) {
    // A pupil who has not handed in gets an empty score.
    rows.emplace_back(pupil->pupil, pupil->result ? scoreText(pupil->result->marks) : Text());
  }
  return rows;
}

std::vector<SheetResult> LiveClass::end() {
  std::unique_lock lock(mutex_);
  // Set before the wait, so no hand-in starts after it; one already past its checks finishes and
  // is counted.
  ended_ = true;
  // The wait releases the mutex while blocked, letting each saving hand-in take it back to clear
  // its flag.
  savingDone_.wait(lock, [this] {
    return std::none_of(pupils_.begin(), pupils_.end(), [](const auto& p) { return p->saving; });
  });
  lock.unlock();
  return handedIn();
}

FileResult<std::optional<FileName>> LiveClass::writePrintFile() const {
  std::vector<TextFile> texts;
  std::vector<const Entrant*> pupils;
  {
    std::lock_guard lock(mutex_);
    // Only the pointer list is copied under the lock; pupils_ owns the entrants and never drops
    // one, so the pointers stay valid for the work below.
    pupils = handedIn_;
  }
  if (pupils.empty()) return std::optional<FileName>();
  // Handed-in entrants never change again, and their sheets are shared and read-only.
  texts.reserve(pupils.size());
  for (const Entrant* pupil : pupils) {
    // Each sheet is taken as it was drawn, from its own bytes, without the pupil's answers.
    texts.push_back(TextFile::fromBytes(pupil->sheet->bytes, LineViews::Skipped));
  }
  std::vector<PrintVersion> versions;
  for (size_t i = 0; i < pupils.size(); ++i) {
    versions.push_back({pupils[i]->filePiece, pupils[i]->name, pupils[i]->number, texts[i].text()});
  }
  // The settings of the first sheet handed in are used for the whole print file.
  return writePrintVersions(setup_.folder, versions, setup_.bank->text(),
                            pupils.front()->sheet->settings);
}

std::vector<SheetResult> LiveClass::handedIn() const {
  std::lock_guard lock(mutex_);
  std::vector<SheetResult> results;
  for (const Entrant* pupil : handedIn_) results.push_back(*pupil->result);
  return results;
}

}  // namespace drill
