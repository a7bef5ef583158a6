// Marking as a pure function: key text and sheet text in, a mark per question and the
// review header out. Nothing here touches a file or the window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "core/settings.h"
#include "core/text.h"

namespace drill {

// Only this many labels of an option line are looked at, however many are configured:
// an answer under a later label is never found.
inline constexpr int32_t kLabelsTried = 4;

enum class Outcome : uint8_t {
  Right,
  Wrong,     // a letter other than the right one
  Blank,     // an empty bracket (or blanks only) where a letter was due
  NotInKey,  // no key line with this question and its correct answer among the options:
             // the question could not be marked
};

// One question's mark. The texts are views: into the SheetMarks that gave the mark,
// and (keyQuestion, correctAnswer) into the key text the sheet was marked against; both
// must outlive the mark.
struct QuestionMark {
  std::string_view number;    // as printed on the sheet (its place on it when none is)
  std::string_view question;  // the question text as it stands on the sheet
  // The pupil's answer as read (marking_rule.h, pupilAnswer): half width, outer blanks
  // dropped, a letter written elsewhere on the line or an option's text as its letter.
  std::string_view answer;
  std::string_view rightLetter;  // the letter that carries the key's correct answer; empty if none
  Outcome outcome = Outcome::NotInKey;
  // For class statistics, which count shuffled versions of one question together:
  int32_t keyLine = 0;             // the key line (1-based) that decided; 0 when none
  std::string_view keyQuestion;    // field 1 of that key line, as in the key
  std::string_view correctAnswer;  // field 2 of that key line
  std::string_view chosenOption;   // the option under the pupil's letter; empty if none

  // The same texts (compared as texts, wherever they are held) and the same outcome.
  bool operator==(const QuestionMark&) const = default;
};

// The marks of a sheet's questions, in sheet order. Kept compactly (a few dozen bytes a
// question, so a sheet of a million questions is not held several times over); each is
// made whole when it is asked for.
class QuestionMarks {
 public:
  QuestionMarks();
  // `keyText` is the key the marks' key fields point into.
  explicit QuestionMarks(std::string_view keyText);
  QuestionMarks(const QuestionMarks& other);
  QuestionMarks(QuestionMarks&& other) noexcept;
  QuestionMarks& operator=(const QuestionMarks& other);
  QuestionMarks& operator=(QuestionMarks&& other) noexcept;
  ~QuestionMarks();

  // Keeps a copy of the mark's sheet-side texts; its key fields must point into the key.
  void push_back(const QuestionMark& mark);
  void reserve(size_t count);
  // The marks of `later` (against the same key) after these.
  void append(QuestionMarks&& later);

  size_t size() const;
  bool empty() const { return size() == 0; }
  QuestionMark operator[](size_t i) const;
  QuestionMark front() const { return (*this)[0]; }
  // The outcome of mark i, without making the whole mark.
  Outcome outcome(size_t i) const;
  // Marks with this outcome.
  int32_t count(Outcome outcome) const;

  // Equal marks, one by one.
  bool operator==(const QuestionMarks& other) const;

  class Iterator {
   public:
    using value_type = QuestionMark;
    using difference_type = std::ptrdiff_t;
    Iterator(const QuestionMarks* marks, size_t at) : marks_(marks), at_(at) {}
    QuestionMark operator*() const { return (*marks_)[at_]; }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    bool operator==(const Iterator&) const = default;

   private:
    const QuestionMarks* marks_;
    size_t at_;
  };
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, size()); }

 private:
  struct Storage;  // the compact form: question_marks.cpp
  std::unique_ptr<Storage> storage_;
};

struct SheetMarks {
  bool alreadyReviewed = false;  // the first line carries "已批阅,你": nothing marked
  QuestionMarks questions;       // every question of the sheet, in sheet order
  Text header;                   // the review header, inner form, CR LF after each of its lines
  // The name written on a line above the first question ("姓名:张三"); empty if none.
  Text pupilName;

  int32_t count(Outcome outcome) const;
  // Questions on the sheet: the T of the score "得分R/T". Every question counts, also
  // one that could not be marked.
  int32_t total() const { return static_cast<int32_t>(questions.size()); }
  // Questions found in the key; none means the sheet was marked against the wrong key.
  int32_t inKey() const;
  // The numbers of the questions not found in the key, "," between them ("2,5").
  Text notInKeyNumbers() const;

  bool operator==(const SheetMarks&) const = default;
};

// Marks one sheet (inner-form texts) against a key: the results of markAnswersByRule
// (marking_rule.h, where the rule is spelled out), fast.
SheetMarks markAnswers(std::string_view keyText, std::string_view sheetText,
                       const Settings& settings);

// Marks several sheets against one key, which is read and indexed once.
std::vector<SheetMarks> markClass(std::string_view keyText,
                                  std::span<const std::string_view> sheetTexts,
                                  const Settings& settings);
// The same with the key's lines (splitLineViews of keyText) already cut.
std::vector<SheetMarks> markClass(std::string_view keyText,
                                  std::span<const std::string_view> keyLines,
                                  std::span<const std::string_view> sheetTexts,
                                  const Settings& settings);

}  // namespace drill
