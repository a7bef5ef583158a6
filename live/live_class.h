// A live class: pupils enter by name, each gets a sheet of their own drawn from the bank,
// and a hand-in writes the answered sheet into the class folder and marks it as
// 核对答案 marks a file. Thread-safe: the server calls it from many threads at once.
// Nothing here knows HTTP; class_server.h maps requests onto it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "check/review_file.h"
#include "core/file_name.h"
#include "core/pupil_file_name.h"
#include "core/settings.h"
#include "core/text_file.h"
#include "generate/random_source.h"
#include "live/pupil_sheet.h"

namespace drill {

struct LiveClassSetup {
  std::shared_ptr<const TextFile> bank;  // drawn from, and the key the sheets are marked by
  Settings settings;                     // the window's, read once
  FileName folder;                       // where the sheets go
  RandomSource::Clock clock;             // the random source's clock (a held seed in tests)
  std::vector<Pupil> roster;             // the class list; empty: any name
};

struct ClassCounts {
  int32_t entered = 0;
  int32_t handedIn = 0;
};

// What a class tells its teacher, from the server's threads; implementations hand it
// on to their own thread and return quickly.
class LiveClassListener {
 public:
  virtual ~LiveClassListener() = default;
  virtual void pupilEntered(std::string_view pupil, ClassCounts counts) = 0;
  // The sheet at `path` is written and marked.
  virtual void handedIn(std::string_view pupil, const SheetResult& result, ClassCounts counts) = 0;
  // The sheet could not be written or marked; the pupil may hand in again.
  virtual void notSaved(std::string_view pupil, const FileName& path,
                        const std::error_code& error) = 0;
};

enum class EnterOutcome {
  Entered,
  BadName,      // empty, too long, control characters or not UTF-8
  BadNumber,    // not letters and digits only, or too long
  NotOnRoster,  // a class list is loaded and the name is not on it
  NameTaken,    // another browser uses the name, and no 学号 tells the two apart
  EarlierWork,  // the folder holds a sheet of this name with a pupil's work
  CannotCheck,  // the file where the sheet would go cannot be read
  Ended,
};

enum class HandInOutcome {
  HandedIn,
  NoPupil,          // the browser has not entered a name
  NotYourSheet,     // the sheet id is not this browser's pupil's
  BadAnswers,       // a field that is not an answer on this sheet (readAnswers)
  AlreadyHandedIn,  // nothing changes
  Busy,             // the same sheet is being saved right now
  NotSaved,         // the write or the review failed; the pupil may try again
  Ended,
};

// What a browser's pupil sees. The pointers stay valid while the class lives.
struct PupilView {
  Text pupil;  // name, or "学号-姓名", inner form
  std::shared_ptr<const PupilSheet> sheet;
  std::string sheetId;
  std::shared_ptr<const SheetResult> result;  // set once handed in
};

class LiveClass {
 public:
  LiveClass(LiveClassSetup setup, LiveClassListener& listener);

  // A browser enters with a name and an optional 学号 (UTF-8, as posted). `browser` is
  // the token the browser holds, or empty; the result's token is the one it must hold
  // from now on. Entering again with the same name gives the same sheet.
  struct Entry {
    EnterOutcome outcome = EnterOutcome::Ended;
    std::string browser;
  };
  Entry enter(std::string_view nameUtf8, std::string_view numberUtf8, std::string_view browser);

  // The pupil a browser token belongs to; nullopt for a token never given out.
  std::optional<PupilView> pupil(std::string_view browser) const;

  // Hands in the sheet `sheetId` with the posted `fields` (readAnswers). On NotSaved and
  // BadAnswers nothing is recorded and `answers` holds what could be read, so that the
  // page can show them again.
  struct HandIn {
    HandInOutcome outcome = HandInOutcome::Ended;
    SheetAnswers answers;
  };
  HandIn handIn(std::string_view browser, std::string_view sheetId,
                std::span<const std::pair<std::string, std::string>> fields);

  // The print version of the sheets handed in so far, as they were drawn (unanswered),
  // with the answer key, beside them (print/print_file.h, writePrintVersions): a paper
  // record of the class. nullopt when nothing was handed in or the sheets are too long
  // to print.
  FileResult<std::optional<FileName>> writePrintFile() const;

  ClassCounts counts() const;
  // Every pupil in the order they entered, with the score once handed in.
  std::vector<std::pair<Text, Text>> scores() const;

  // The sheets of the class list's pupils that already hold a pupil's work in the folder
  // (holdsPupilWork: an earlier class), which this class will not replace: those pupils
  // must add a 学号. Told before the class starts; empty without a class list.
  std::vector<FileName> earlierWork() const;

  // The results of the sheets handed in so far, in hand-in order; their marks point into
  // bank().
  std::vector<SheetResult> handedIn() const;

  // Ends the class: later calls are refused with Ended; waits for hand-ins being saved.
  // Gives the results of the sheets handed in, in hand-in order; their marks point into
  // bank().
  std::vector<SheetResult> end();

  const TextFile& bank() const { return *setup_.bank; }
  const LiveClassSetup& setup() const { return setup_; }
  // The class list's names, in its order, for the name page.
  const std::vector<Text>& rosterNames() const { return rosterNames_; }

 private:
  // Where the sheet of a pupil's file-name piece goes.
  FileName sheetPath(std::string_view piece) const;

  struct Entrant {
    Text pupil;
    Text name, number;
    FileName path;
    Text fileKey;
    Text filePiece;  // what the sheet's file name holds in brackets
    std::shared_ptr<const PupilSheet> sheet;
    std::string sheetId;
    std::shared_ptr<const SheetResult> result;
    bool saving = false;
  };

  LiveClassSetup setup_;
  std::vector<Text> rosterNames_;
  LiveClassListener& listener_;
  mutable std::mutex mutex_;
  std::condition_variable savingDone_;
  RandomSource random_;
  std::vector<std::unique_ptr<Entrant>> pupils_;           // in entering order
  std::map<std::string, Entrant*, std::less<>> browsers_;  // browser token -> pupil
  std::vector<const Entrant*> handedIn_;                   // in hand-in order
  bool ended_ = false;
};

// A copy of a text file that owns its own buffer, with the same encoding.
TextFile copyTextFile(const TextFile& file);

}  // namespace drill
