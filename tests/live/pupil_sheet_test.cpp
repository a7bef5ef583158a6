// A pupil's sheet: drawn as a generation run draws it, read back for the page, and the
// answered file made from the pupil's clicks, byte for byte.
#include "live/pupil_sheet.h"

#include <gtest/gtest.h>

#include "core/encoding.h"
#include "generate/make_sheet.h"
#include "support/fake_platform.h"
#include "support/hex_bytes.h"

namespace drill {
namespace {

using testing::gbk;

// Both lists are comma-separated and go through gbk before splitting, so labels, letters and wraps
// are in the same code-page form as the banks built below. Thirty questions per sheet is more than
// any bank in this file holds.
Settings settingsWith(std::string_view labels, std::string_view letters, std::string_view left,
                      std::string_view right) {
  Settings settings;
  settings.labels = splitText(gbk(labels), ",");
  settings.letters = splitText(gbk(letters), ",");
  settings.leftWrap = gbk(left);
  settings.rightWrap = gbk(right);
  settings.questionsPerSheet = 30;
  return settings;
}

TEST(PupilSheet, IsTheSheetAGenerationRunDrawsWithTheSameRandomSteps) {
  const TextFile bank = TextFile::fromText(gbk(
      "3+4=//7//6//8//9\r\n首都?//北京//上海//广州//以上都对\r\n太短//1\r\n2*3=//6//9//5//8\r\n"));
  const Settings settings = settingsWith("A:,B:,C:,D:", "A,B,C,D", "(", ")");
  // Both sources return the same tick. Each pupil's round draws from live through drawPupilSheet
  // and from run through planSheet then sheetBytes. The bytes can stay equal over all three rounds
  // only if both paths use the same random steps in the same order.
  RandomSource live([] { return 1000u; });
  RandomSource run([] { return 1000u; });
  for (int pupil = 0; pupil < 3; ++pupil) {
    SCOPED_TRACE(pupil);
    const PupilSheet sheet = drawPupilSheet(bank, settings, live);
    const SheetPlan plan = planSheet(bank, settings, run);
    EXPECT_EQ(sheet.bytes, sheetBytes(plan, run));
    ASSERT_EQ(sheet.questions.size(), 3u);  // the line with too few answers is left out
    for (const SheetQuestion& question : sheet.questions) {
      // Only the capital question has a summary option, so the others are passed over.
      if (question.question != gbk("首都?")) continue;
      EXPECT_EQ(question.options.back(), gbk("以上都对"));  // summary options stay last
    }
  }
}

TEST(PupilSheet, ReadsOptionsThatHoldTheNextLabel) {
  struct Case {
    const char* name;
    std::string_view sheet, drawn, labels;
    std::vector<std::string_view> options;
  };
  // Each case gives a sheet and the one bank line it was drawn from. The expected options show the
  // split following that line's answers, not the first label met, so 'x  B:y' stays whole and 'ab'
  // is not cut off at 'a'.
  const Case cases[] = {
      {"plain", "1:3+4=()\r\nA:8  B:7  \r\n", "3+4=//7//8", "A:,B:", {"8", "7"}},
      {"an answer holding the next label",
       "1:q()\r\nA:x  B:y  B:z  \r\n",
       "q//x  B:y//z",
       "A:,B:",
       {"x  B:y", "z"}},
      {"an answer that is a prefix of another",
       "1:q()\r\nA:ab  B:a  \r\n",
       "q//a//ab",
       "A:,B:",
       {"ab", "a"}},
      {"full-width labels",
       "1:问()\r\nＡ．甲  Ｂ．乙  \r\n",
       "问//乙//甲",
       "Ａ．,Ｂ．",
       {"甲", "乙"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Settings settings = settingsWith(c.labels, "A,B", "(", ")");
    const Text drawn = gbk(c.drawn);
    // The single drawn line for the sheet's single question.
    const std::string_view lines[] = {drawn};
    const std::vector<SheetQuestion> questions = readSheetQuestions(gbk(c.sheet), lines, settings);
    ASSERT_EQ(questions.size(), 1u);
    ASSERT_EQ(questions[0].options.size(), c.options.size());
    for (size_t i = 0; i < c.options.size(); ++i) {
      EXPECT_EQ(questions[0].options[i], gbk(c.options[i])) << i;
    }
  }
}

TEST(PupilSheet, AnsweredSheetIsTheSheetWithTheChosenLettersInTheBrackets) {
  struct Case {
    const char* name;
    std::string_view bank;
    Settings settings;
    SheetAnswers answers;
  };
  const Settings plain = settingsWith("A:,B:,C:,D:", "A,B,C,D", "(", ")");
  const Settings chinese = settingsWith("甲:,乙:,丙:,丁:", "甲,乙,丙,丁", "（", "）");
  const Settings fewLetters = settingsWith("A:,B:,C:,D:", "a,b", "[", "]");
  const Case cases[] = {
      {"code page 936, one unanswered",
       "3+4=//7//6//8//9\r\n首都?//北京//上海//广州//西安\r\n",
       plain,
       {2, std::nullopt}},
      {"UTF-8 bank gives a UTF-8 sheet",
       "\xEF\xBB\xBF"
       "3+4=//7//6//8//9\r\n首都?//北京//上海//广州//西安\r\n",
       plain,
       {0, 3}},
      {"full-width wraps and Chinese letters",
       "3+4=//7//6//8//9\r\n首都?//北京//上海//广州//西安\r\n",
       chinese,
       {1, 3}},
      {"letters run out: the label without its colon",
       "3+4=//7//6//8//9\r\n首都?//北京//上海//广州//西安\r\n",
       fewLetters,
       {1, 3}},
      {"nothing answered",
       "3+4=//7//6//8//9\r\n首都?//北京//上海//广州//西安\r\n",
       plain,
       {std::nullopt, std::nullopt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only a bank that starts with the UTF-8 byte order mark is read from raw bytes. The rest go
    // through gbk and are expected to give a code page 936 sheet.
    const bool utf8 = c.bank.starts_with("\xEF\xBB\xBF");
    const TextFile bank =
        utf8 ? TextFile::fromBytes(Bytes(c.bank)) : TextFile::fromText(gbk(c.bank));
    RandomSource random([] { return 77u; });
    const PupilSheet sheet = drawPupilSheet(bank, c.settings, random);
    ASSERT_EQ(sheet.questions.size(), 2u);
    // The expected text, built from the sheet's own lines by hand.
    const Text text = decodeText(sheet.bytes, sheet.encoding);
    std::vector<std::string> lines;
    for (std::string_view line : splitLineViews(text)) lines.emplace_back(line);
    for (size_t q = 0; q < 2; ++q) {
      if (!c.answers[q]) continue;
      // The question's line index points into the decoded sheet, and the letter goes just before
      // the right wrap at the line's end. With the Chinese settings the wrap '）' is two bytes in
      // code page 936, so the letter lands two bytes from the end.
      std::string& line = lines[sheet.questions[q].line];
      line.insert(line.size() - c.settings.rightWrap.size(),
                  answerLetter(c.settings, sheet.questions[q].labels, *c.answers[q]));
    }
    Text expected;
    // Every line, the last one included, gets its CRLF back.
    for (const std::string& line : lines) expected += line + "\r\n";
    // For code page 936 the inner text is already the expected byte string. Other encodings get
    // their byte order mark followed by the re-encoded text.
    const Bytes want =
        sheet.encoding == Encoding::Cp936
            ? expected
            : concatText(byteOrderMark(sheet.encoding), encodeText(expected, sheet.encoding));
    EXPECT_EQ(sheet.encoding, utf8 ? Encoding::Utf8Bom : Encoding::Cp936);
    EXPECT_EQ(hexBytes(answeredSheetBytes(sheet, c.answers)), hexBytes(want));
  }
  // The letter for a label past the letters list.
  EXPECT_EQ(answerLetter(fewLetters, fewLetters.labels.items(), 3), "D");
  // Inside the letters list the letter itself is given.
  EXPECT_EQ(answerLetter(chinese, chinese.labels.items(), 2), gbk("丙"));
}

TEST(PupilSheet, ReadsOnlyAnswersThatAreOnTheSheet) {
  const TextFile bank = TextFile::fromText(gbk("a//1//2//3//4\r\nb//1//2//3//4\r\n"));
  RandomSource random([] { return 5u; });
  const PupilSheet sheet = drawPupilSheet(bank, Settings(), random);
  ASSERT_EQ(sheet.questions.size(), 2u);
  using Fields = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    const char* name;
    Fields fields;
    std::optional<SheetAnswers> answers;
  };
  // Field names are q plus a 1-based question number, and values are 1-based options, so q1=4
  // becomes option index 3. Any field that breaks the rule, any repeat and any unknown name makes
  // the whole read fail instead of being skipped.
  const Case cases[] = {
      {"none answered", {{"sheet", "x"}}, SheetAnswers{std::nullopt, std::nullopt}},
      {"both", {{"q1", "4"}, {"q2", "1"}, {"sheet", "x"}}, SheetAnswers{3, 0}},
      {"one", {{"q2", "2"}}, SheetAnswers{std::nullopt, 1}},
      {"a question not on the sheet", {{"q3", "1"}}, std::nullopt},
      {"question 0", {{"q0", "1"}}, std::nullopt},
      {"a leading zero", {{"q01", "1"}}, std::nullopt},
      {"an option that does not exist", {{"q1", "5"}}, std::nullopt},
      {"option 0", {{"q1", "0"}}, std::nullopt},
      {"not a number", {{"q1", "A"}}, std::nullopt},
      {"a sign", {{"q1", "+1"}}, std::nullopt},
      {"empty value", {{"q1", ""}}, std::nullopt},
      {"a question twice", {{"q1", "1"}, {"q1", "2"}}, std::nullopt},
      {"a field of another name", {{"name", "x"}}, std::nullopt},
      {"a huge number", {{"q99999999999999999999", "1"}}, std::nullopt},
  };
  // Names in this list pass without being read as answers, which is why 'sheet' passes and 'name'
  // does not.
  static constexpr std::string_view kPassed[] = {"sheet"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(readAnswers(c.fields, sheet, kPassed), c.answers);
  }
}

}  // namespace
}  // namespace drill
