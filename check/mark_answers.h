// Marking as a pure function: key text and sheet text in, a mark per question and the
// review header out. Nothing here touches a file or the window.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/settings.h"
#include "core/text.h"

namespace drill {

enum class Outcome {
  Right,
  Wrong,     // a letter other than the right one
  Blank,     // an empty bracket (or blanks only) where a letter was due
  NotInKey,  // no key line with this question and its correct answer among the options
};

struct QuestionMark {
  Text number;       // as printed on the sheet (the pair number when none is printed)
  Text question;     // the question text as it stands on the sheet
  Text answer;       // the pupil's answer as compared: half width, outer blanks dropped
  Text rightLetter;  // the letter that carries the key's correct answer; empty if none
  Outcome outcome = Outcome::NotInKey;
  // For class statistics, which count shuffled versions of one question together:
  int32_t keyLine = 0;  // the key line (1-based) that decided; 0 when none
  Text keyQuestion;     // field 1 of that key line, as in the key
  Text correctAnswer;   // field 2 of that key line
  Text chosenOption;    // the text of the option under the pupil's letter; empty if none
};

struct SheetMarks {
  bool alreadyReviewed = false;  // the first line carries "已批阅,你": nothing marked
  std::vector<QuestionMark> questions;
  Text header;  // the review header, inner form, CR LF after each of its lines

  int32_t count(Outcome outcome) const;
  // Questions found in the key: the T of the score "得分R/T".
  int32_t inKey() const;
};

// Marks one sheet (inner-form texts) against a key.
SheetMarks markAnswers(std::string_view keyText, std::string_view sheetText,
                       const Settings& settings);

// Marks several sheets against one key, which is read and indexed once.
std::vector<SheetMarks> markClass(std::string_view keyText,
                                  std::span<const std::string_view> sheetTexts,
                                  const Settings& settings);

}  // namespace drill
