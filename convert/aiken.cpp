// Aiken, Moodle's plain format: a question line, options "A. …" or "A) …" one per line,
// then "ANSWER: B"; blank lines between questions.
#include "convert/reading.h"
#include "core/texts.h"

namespace drill::convert {
namespace {

// The position after "ANSWER:" (blanks allowed before the colon), or nullopt.
std::optional<size_t> aikenAnswerAt(std::string_view line) {
  if (!line.starts_with(texts::convertAikenAnswer)) return std::nullopt;
  const size_t pos = skipBlanks(line, texts::convertAikenAnswer.size());
  if (pos >= line.size() || glyphAt(line, pos).ascii != ':') return std::nullopt;
  return pos + glyphAt(line, pos).size;
}

}  // namespace

bool hasAikenAnswer(std::span<const std::string_view> lines) {
  for (const std::string_view line : lines) {
    if (aikenAnswerAt(trimmed(line))) return true;
  }
  return false;
}

Drafts readAiken(std::span<const std::string_view> lines) {
  Drafts read;
  std::vector<Draft>& drafts = read.items;
  bool open = false;  // the last draft still takes lines
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = trimmed(lines[i]);
    if (line.empty()) continue;
    if (const std::optional<size_t> value = aikenAnswerAt(line)) {
      if (open) drafts.back().answer = readAnswerValue(line.substr(*value));
      open = false;
      continue;
    }
    if (open) {
      Draft& draft = drafts.back();
      const auto next = static_cast<int32_t>(draft.optionCount);
      if (const std::optional<size_t> optionText = optionMarkerAt(line, 0, next)) {
        readOptionLine(line, *optionText, next, read);
        continue;
      }
      if (draft.optionCount == 0) {
        appendLine(read, draft.question, line);
        continue;
      }
      // Options and then a line that is none: the question had no "ANSWER:" line.
    }
    read.add(static_cast<int32_t>(i + 1)).question = line;
    open = true;
  }
  return read;
}

}  // namespace drill::convert
