// Fuzzes the 核对答案 click: an arbitrary sheet marked against an arbitrary key with
// arbitrary settings, through the scripted fake platform and real files.
//
// Input, NUL-separated: bankSeparator, optionLabels (as typed, "," between labels),
// answerLetters (likewise), leftWrap, rightWrap, the key file, and last the sheet file,
// which takes everything that is left, NUL bytes included.
//
// Checked after each click: the sheet file is unchanged (silent stop on an empty input,
// or a reviewed sheet) or holds exactly a review header followed by all its old bytes;
// the header is the one a plain walk over the whole key gives (no index); the platform
// saw the two dialogs and at most the calls that outcome calls for; and a marked sheet,
// marked again, is found reviewed and left alone.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "check/marking_handler.h"
#include "check/marking.h"
#include "check/pick_text_file.h"
#include "check/sheet_reader.h"
#include "core/file.h"
#include "core/number.h"
#include "core/text.h"
#include "fuzz_support.h"
#include "reference_text.h"
#include "support/fake_platform.h"

namespace drill {
namespace {

constexpr std::string_view kKeyPrompt =
    "\xb6\xc1\xc8\xeb\xd5\xfd\xc8\xb7\xb4\xf0\xb0\xb8\xce\xc4\xb1\xbe[\xcc\xe2\xc4\xbf(\xb7\xd6"
    "\xb8\xf4\xb7\xfb)]\xb4\xf0\xb0\xb8";  // 读入正确答案文本[题目(分隔符)]答案
constexpr std::string_view kSheetPrompt = "\xb6\xc1\xc8\xeb\xcf\xb0\xcc\xe2";  // 读入习题
constexpr std::string_view kAlreadyReviewed =
    "\xb4\xcb\xce\xc4\xbc\xfe\xd2\xd1\xd4\xc4";  // 此文件已阅
constexpr std::string_view kAllRight =
    "\xd2\xd1\xc5\xfa\xd4\xc4,\xc4\xe3\xb5\xc4\xb4\xf0\xb0\xb8\xc8\xab\xb2\xbf\xd5\xfd\xc8\xb7"
    "\xa3\xa1\r\n";  // 已批阅,你的答案全部正确！
constexpr std::string_view kYourAnswers =
    "\xd2\xd1\xc5\xfa\xd4\xc4,\xc4\xe3\xb5\xc4\xb4\xf0\xb0\xb8:";  // 已批阅,你的答案:
constexpr std::string_view kCorrectAnswers =
    "\r\n\xd2\xd1\xc5\xfa\xd4\xc4,\xd5\xfd\xc8\xb7\xb4\xf0\xb0\xb8:";  // 已批阅,正确答案:

struct Settings {
  std::string_view separator, labels, letters, leftWrap, rightWrap;
};

// The lines of an input file as the click reads them: its text, then split into lines.
TextList linesOf(std::string_view fileBytes) {
  return splitLines(fileBytes.substr(0, reference::readEnd(fileBytes).textLength));
}

// The letter of the last of the first four labels whose option is the correct answer,
// when that label's number has a letter.
std::optional<Text> letterOf(std::string_view optionLine, std::string_view correctAnswer,
                             const MarkSettings& settings) {
  std::optional<Text> letter;
  const int32_t tried = std::min(listSize(settings.optionLabels), 4);
  for (int32_t i = 1; i <= tried; ++i) {
    if (extractOptionText(optionLine, listItem(settings.optionLabels, i)) !=
        normalizeAnswer(correctAnswer)) {
      continue;
    }
    if (i <= listSize(settings.answerLetters)) letter = listItem(settings.answerLetters, i);
  }
  return letter;
}

// The marking by a walk over every key line for every question, with the cutting
// functions of check/ but without the key index, which the click uses to skip the walk.
MarkOutcome markByWalkingTheKey(const TextList& keyLines, TextList sheetLines,
                                const MarkSettings& settings) {
  MarkOutcome outcome;
  const int32_t pairs = listSize(sheetLines) / 2;
  for (int32_t n = 1; n <= pairs; ++n) {
    if (findText(listItem(sheetLines, 1), kReviewMark) != -1) return MarkOutcome{true, {}, {}};
    const int32_t at = 2 * n - 1;
    Text number = printedQuestionNumber(listItem(sheetLines, at));
    if (number.empty()) number = intToText(n);
    const Text line = rewriteQuestionLine(listItem(sheetLines, at), settings.bankSeparator,
                                          settings.leftWrap, settings.rightWrap);
    listSetItem(sheetLines, at, line);
    const Text question = extractQuestion(line, settings.bankSeparator, settings.leftWrap);
    const Text answer = extractPupilAnswer(line, settings.leftWrap, settings.rightWrap);
    for (const Text& keyLine : keyLines.items()) {
      if (keyLine.empty()) continue;
      const TextList fields = splitText(keyLine, settings.bankSeparator);
      if (normalizeQuestion(listItem(fields, 1)) != question) continue;
      if (listItem(fields, 2).empty()) continue;
      const std::optional<Text> letter =
          letterOf(listItem(sheetLines, at + 1), listItem(fields, 2), settings);
      if (!letter) continue;
      if (toUpperText(toHalfWidth(answer)) == toUpperText(toHalfWidth(*letter))) continue;
      outcome.yourAnswers += toUpperText(concatText(number, ":", toHalfWidth(answer), ","));
      outcome.correctAnswers += toHalfWidth(concatText(number, ":", toUpperText(*letter), ","));
      break;
    }
  }
  return outcome;
}

struct Click {
  testing::FakePlatform platform;
  Session session;
};

Click runClick(const Settings& settings, const std::string& keyPath, const std::string& sheetPath) {
  Click click;
  auto& texts = click.platform.texts;
  texts[Control::题库分隔符] = Text(settings.separator);
  texts[Control::题标编辑框] = Text(settings.labels);
  texts[Control::填写格式编辑框] = Text(settings.letters);
  texts[Control::左包裹答案符号] = Text(settings.leftWrap);
  texts[Control::右包裹答案符号] = Text(settings.rightWrap);
  click.platform.dialogAnswers.push_back({true, keyPath});
  click.platform.dialogAnswers.push_back({true, sheetPath});
  markSheet(click.platform, click.session);

  // Whatever the outcome: both dialogs, in order, and nothing beyond the outcome's calls.
  const auto& dialogs = click.platform.dialogCalls;
  FUZZ_CHECK(dialogs.size() == 2);
  FUZZ_CHECK(dialogs[0].initialName == kKeyPrompt && dialogs[1].initialName == kSheetPrompt);
  FUZZ_CHECK(dialogs[0].filter == kTextFileFilter && dialogs[1].filter == kTextFileFilter);
  FUZZ_CHECK(click.platform.messages.empty());
  FUZZ_CHECK(click.platform.appendCalls.empty());
  FUZZ_CHECK(click.platform.clipboardCalls.empty() && click.platform.openedPages.empty());
  return click;
}

void checkLeftAlone(const Click& click, const FileName& sheet, bool reviewed) {
  const auto& platform = click.platform;
  FUZZ_CHECK(click.session.lastSheetPath == sheet);
  if (reviewed) {
    FUZZ_CHECK(platform.setTextCalls.size() == 1);
    FUZZ_CHECK(platform.setTextCalls[0].first == Control::提示编辑框);
    FUZZ_CHECK(platform.setTextCalls[0].second == kAlreadyReviewed);
    FUZZ_CHECK(platform.openedDocuments.size() == 1 && platform.openedDocuments[0] == sheet);
  } else {
    FUZZ_CHECK(platform.setTextCalls.empty() && platform.openedDocuments.empty());
  }
}

}  // namespace
}  // namespace drill

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace drill;
  const auto fields = fuzz::cutFields(fuzz::asView(data, size), 6);
  const Settings settings{fields[0], fields[1], fields[2], fields[3], fields[4]};
  const std::string_view keyBytes = fields[5];
  const std::string_view sheetBytes = fields[6];

  static const std::string keyPath = fuzz::scratchFile("key.txt");
  static const std::string sheetPath = fuzz::scratchFile("sheet.txt");
  fuzz::writeWholeFile(keyPath, keyBytes);
  fuzz::writeWholeFile(sheetPath, sheetBytes);
  const FileName sheet = FileName::fromNative(sheetPath);

  const TextList keyLines = linesOf(keyBytes);
  const TextList sheetLines = linesOf(sheetBytes);
  MarkSettings markSettings;
  markSettings.bankSeparator = Text(settings.separator);
  markSettings.optionLabels = splitText(settings.labels, ",");
  markSettings.answerLetters = splitText(settings.letters, ",");
  markSettings.leftWrap = Text(settings.leftWrap);
  markSettings.rightWrap = Text(settings.rightWrap);

  const Click click = runClick(settings, keyPath, sheetPath);
  const std::string after = fuzz::readWholeFile(sheetPath);

  if (listSize(keyLines) == 0 || listSize(sheetLines) == 0) {
    FUZZ_CHECK(after == sheetBytes);
    checkLeftAlone(click, sheet, false);
    return 0;
  }
  const MarkOutcome expected = markByWalkingTheKey(keyLines, sheetLines, markSettings);
  if (expected.alreadyReviewed) {
    FUZZ_CHECK(after == sheetBytes);
    checkLeftAlone(click, sheet, true);
    return 0;
  }

  // Marked: a header of one of the two forms, then every old byte.
  const Text header = reviewHeader(expected);
  FUZZ_CHECK(header == kAllRight ||
             (header.starts_with(kYourAnswers) && header.find(kCorrectAnswers) != Text::npos &&
              header.ends_with("\r\n")));
  // Nothing in the header ends the text of the marked sheet early (a Ctrl-Z of its own).
  FUZZ_CHECK(reference::readEnd(header).textLength == header.size());
  FUZZ_CHECK(after.size() == header.size() + sheetBytes.size());
  FUZZ_CHECK(std::string_view(after).substr(0, header.size()) == header);
  FUZZ_CHECK(std::string_view(after).substr(header.size()) == sheetBytes);
  FUZZ_CHECK(click.platform.setTextCalls.empty());
  FUZZ_CHECK(click.platform.openedDocuments.size() == 1);
  FUZZ_CHECK(click.platform.openedDocuments[0] == sheet);
  FUZZ_CHECK(click.session.lastSheetPath.empty());

  // Marking it again finds the header and changes nothing.
  const Click again = runClick(settings, keyPath, sheetPath);
  FUZZ_CHECK(fuzz::readWholeFile(sheetPath) == after);
  checkLeftAlone(again, sheet, true);
  return 0;
}
