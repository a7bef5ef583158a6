// A pupil's sheet in a live class: the sheet file's bytes as a generation run makes them,
// the questions read back from it for the page, and the answered file made from the
// pupil's choices. Pure: nothing here touches a file or the network.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/encoding.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/text_file.h"
#include "generate/random_source.h"

namespace drill {

// One question as the sheet shows it, in the inner form.
struct SheetQuestion {
  Text number;                // "3" of "3:3+4=()"
  Text question;              // the question line between "3:" and its answer brackets
  std::vector<Text> labels;   // "A:", "B:", ... as the sheet prints them
  std::vector<Text> options;  // the answer under each label
  size_t line = 0;            // the question line's index among the sheet's lines
};

struct PupilSheet {
  Bytes bytes;  // the sheet file, byte-order mark included
  Encoding encoding = Encoding::Cp936;
  Settings settings;  // as the sheet was written (sheetSettings)
  std::vector<SheetQuestion> questions;
};

// Draws one sheet exactly as a generation run draws it (planSheet, then sheetBytes, with
// the random source's next steps) and reads its questions back.
PupilSheet drawPupilSheet(const TextFile& bank, const Settings& settings, RandomSource& random);

// The questions of a sheet text (inner form) that `settings` formatted from
// `drawnLines`: each question line "<n>:<question><leftWrap><rightWrap>" and the option
// line under it. The option texts are found by matching the drawn line's answers, so an
// answer that itself holds "  B:" is still cut right. Lines that do not fit are passed
// over. Example: "1:3+4=()\r\nA:8  B:7  \r\n" with drawn line "3+4=//7//8" and labels
// A:,B: gives one question "3+4=" with options {"8", "7"}.
std::vector<SheetQuestion> readSheetQuestions(std::string_view sheetText,
                                              std::span<const std::string_view> drawnLines,
                                              const Settings& settings);

// The pupil's choice for each question of the sheet, in sheet order: the index of the
// chosen label, or nullopt when the question is left unanswered.
using SheetAnswers = std::vector<std::optional<size_t>>;

// The answers of a posted form: one field "q<k>" per answered question k (1 .. the
// number of questions, no leading zero) whose value is the chosen label's place
// ("1" .. the number of labels), besides any fields named in `passedOver`. nullopt for
// anything else: a question twice, a question or option that is not on the sheet, a
// field of another name.
// Example: {{"q2", "3"}} on a sheet of two questions gives {nullopt, 2}.
std::optional<SheetAnswers> readAnswers(std::span<const std::pair<std::string, std::string>> fields,
                                        const PupilSheet& sheet,
                                        std::span<const std::string_view> passedOver);

// The letter that answers label `index`: settings.letters[index], or the label without
// its trailing ":" (half or full width) when the letters run out.
// Example: with the default settings answerLetter(settings, labels, 1) == "B".
Text answerLetter(const Settings& settings, std::span<const Text> labels, size_t index);

// The sheet file as the pupil would have saved it in Notepad: every byte as drawn, with
// the chosen letter typed between the brackets of each answered question line; an
// unanswered question keeps its empty brackets. `answers` has one entry per question.
// Example: "1:3+4=()" with label 1 chosen becomes "1:3+4=(B)".
Bytes answeredSheetBytes(const PupilSheet& sheet, const SheetAnswers& answers);

}  // namespace drill
