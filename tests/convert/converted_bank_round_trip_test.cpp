// A bank kept as a numbered paper, a spreadsheet or an Aiken file is imported, drawn into
// sheets and used as the key exactly as the same questions typed in our line format: the
// same sheets (in the sheet encoding its file calls for), the same marks, the same score.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/marking_handler.h"
#include "core/encoding.h"
#include "core/picked_folder.h"
#include "core/text_file.h"
#include "generate/generation_handlers.h"
#include "generate/random_source.h"
#include "support/fake_platform.h"
#include "support/temp_files.h"
#include "support/text_lines.h"

namespace drill {
namespace {

using ::drill::testing::FakePlatform;
using ::drill::testing::gbkLines;

constexpr int kSheets = 3;

// 导入题目, 生成习题 and 核对答案 in one window, with the clock held still.
struct Window {
  testing::TempFolder folder;
  FakePlatform platform;
  PickedFolder picked{FileName::fromNative(folder.path().string())};
  GenerationState state;
  // Each window's source reads its own platform's tick count, so with the clock held still two
  // windows given the same questions in the same order draw the same sheets, which every
  // comparison in the test below relies on.
  RandomSource random{[this] { return platform.tickCount(); }};

  // Sheets are numbered from 1 and named in GBK text inside this window's own folder; for example,
  // n = 2 gives 打乱的习题[2].txt, so the two windows' sheets never collide.
  std::string sheetPath(int n) const {
    return folder.file(
        FileName::fromText(testing::gbk("打乱的习题[" + std::to_string(n) + "].txt")).native());
  }

  // Imports `bank` and draws kSheets sheets of every question.
  void generate(const std::string& bank) {
    // The dialog answer is queued before the call that opens the dialog; importQuestionBank takes
    // it as the chosen bank file.
    platform.dialogAnswers.push_back({true, bank, {}});
    importQuestionBank(platform, picked, state);
    platform.texts[Control::生成数编辑框] = std::to_string(kSheets);
    // Four is the number of questions in every case, so each sheet draws all of them and the two
    // banks' sheets can match line for line.
    platform.texts[Control::抽提数编辑框] = "4";
    generateSheets(platform, picked, state, random);
  }

  // Writes "B" into every bracket of sheet `n` and marks it against `key`; gives the score.
  Text answerAndMark(int n, const std::string& key) {
    std::string sheet = testing::readBytes(sheetPath(n));
    // Only empty brackets at the end of a CRLF line are filled. Replacing the two bytes "()" with
    // "(B)" makes the text one byte longer, so the next search starts at at + 4, the LF after
    // "(B)\r", and skips what was just written.
    for (size_t at = sheet.find("()\r\n"); at != std::string::npos;
         at = sheet.find("()\r\n", at + 4)) {
      sheet.replace(at, 2, "(B)");
    }
    testing::writeBytes(sheetPath(n), sheet);
    // The dialogs are answered in the order markSheet opens them: the key first, then the sheet to
    // mark.
    platform.dialogAnswers.push_back({true, key, {}});
    platform.dialogAnswers.push_back({true, sheetPath(n), {}});
    markSheet(platform, picked);
    return platform.texts[Control::提示编辑框];
  }
};

// Detects the bytes' encoding and gives the text in the inner form, so a Cp936 sheet and a UTF-8
// sheet with the same questions compare equal.
std::string decoded(const std::string& bytes) {
  return std::string(TextFile::fromBytes(bytes).text());
}

// Lines are given in UTF-8, joined as GBK text with lineEnd after each, then encoded and put
// behind the encoding's mark. Cp936 gets an empty mark, so its files start with the text itself.
Bytes inEncoding(const std::vector<std::string>& utf8Lines, Encoding encoding,
                 std::string_view lineEnd = "\r\n") {
  return concatText(byteOrderMark(encoding), encodeText(gbkLines(utf8Lines, lineEnd), encoding));
}

// The correct option follows the question text, and the remaining options follow in the order the
// source files list them; for example, 以上都对 leads the third line because it is the answer D.
const std::vector<std::string> kLines = {
    "中国的首都是//北京//上海//广州//深圳",
    "3+4=//7//6//8//9",
    "下列说法正确的是//以上都对//太阳从东方升起//水往低处流//冰是固体",
    "冰是//固体//液体//气体//等离子体",
};

TEST(ConvertedBank, GeneratesAndMarksAsTheSameQuestionsInLines) {
  struct Case {
    const char* what;
    Bytes file;
    // Only the bracket case overrides this. Its question texts keep their brackets, and the answer
    // written inside the first one is emptied to "（）".
    std::vector<std::string> lines = kLines;  // the same questions in our line format
  };
  const Case cases[] = {
      {"a paper: one option per line, answer lines", inEncoding({"一、选择题（每题2分）",
                                                                 "1. 中国的首都是",
                                                                 "A. 上海",
                                                                 "B. 北京",
                                                                 "C. 广州",
                                                                 "D. 深圳",
                                                                 "答案：B",
                                                                 "2. 3+4=",
                                                                 "A. 6",
                                                                 "B. 7",
                                                                 "C. 8",
                                                                 "D. 9",
                                                                 "答案：B",
                                                                 "3. 下列说法正确的是",
                                                                 "A. 太阳从东方升起",
                                                                 "B. 水往低处流",
                                                                 "C. 冰是固体",
                                                                 "D. 以上都对",
                                                                 "答案：D",
                                                                 "4. 冰是",
                                                                 "A. 固体",
                                                                 "B. 液体",
                                                                 "C. 气体",
                                                                 "D. 等离子体",
                                                                 "答案：A"},
                                                                Encoding::Cp936)},
      {"a paper: 1、, two options per line, 【答案】 and 【解析】, UTF-8",
       inEncoding({"1、中国的首都是", "A、上海    B、北京", "C、广州    D、深圳", "【答案】B",
                   "【解析】北京是首都。", "2、3+4=", "A、6    B、7", "C、8    D、9", "【答案】B",
                   "3、下列说法正确的是", "A、太阳从东方升起    B、水往低处流",
                   "C、冰是固体    D、以上都对", "【答案】D", "4、冰是", "A、固体    B、液体",
                   "C、气体    D、等离子体", "【答案】A"},
                  Encoding::Utf8)},
      {"a paper: （1）, options on one line, an answer block, LF",
       inEncoding({"（1）中国的首都是", "A．上海 B．北京 C．广州 D．深圳",
                   "（2）3+4=", "A．6 B．7 C．8 D．9", "（3）下列说法正确的是",
                   "A．太阳从东方升起 B．水往低处流 C．冰是固体 D．以上都对", "（4）冰是",
                   "A．固体 B．液体 C．气体 D．等离子体", "", "参考答案", "1-4 BBDA"},
                  Encoding::Cp936, "\n")},
      {"a paper: the answer in the question's bracket, 1.B blocks",
       inEncoding({"1. 中国的首都是（ B ）", "(A) 上海 (B) 北京 (C) 广州 (D) 深圳", "2. 3+4=( )",
                   "A) 6 B) 7 C) 8 D) 9", "3. 下列说法正确的是( )",
                   "A:太阳从东方升起 B:水往低处流 C:冰是固体 D:以上都对", "4. 冰是( )",
                   "A：固体 B：液体 C：气体 D：等离子体", "答案", "2.B 3.D 4.A"},
                  Encoding::Utf8Bom),
       {"中国的首都是（）//北京//上海//广州//深圳", "3+4=( )//7//6//8//9",
        "下列说法正确的是( )//以上都对//太阳从东方升起//水往低处流//冰是固体",
        "冰是( )//固体//液体//气体//等离子体"}},
      {"an Excel CSV, quoted cells, the answer as a letter or a text",
       inEncoding(
           {"题目,选项A,选项B,选项C,选项D,答案", "\"中国的首都是\",上海,北京,广州,深圳,B",
            "3+4=,6,7,8,9,7", "下列说法正确的是,太阳从东方升起,水往低处流,冰是固体,以上都对,D",
            "冰是,固体,液体,气体,等离子体,A"},
           Encoding::Utf8Bom)},
      {"Excel's Unicode 文本: UTF-16 LE, tabs",
       inEncoding({"题干\tA\tB\tC\tD\t正确答案", "中国的首都是\t上海\t北京\t广州\t深圳\tB",
                   "3+4=\t6\t7\t8\t9\tB",
                   "下列说法正确的是\t太阳从东方升起\t水往低处流\t冰是固体\t以上都对\tD",
                   "冰是\t固体\t液体\t气体\t等离子体\tA"},
                  Encoding::Utf16Le)},
      {"an Aiken file", inEncoding({"中国的首都是",
                                    "A. 上海",
                                    "B. 北京",
                                    "C. 广州",
                                    "D. 深圳",
                                    "ANSWER: B",
                                    "",
                                    "3+4=",
                                    "A) 6",
                                    "B) 7",
                                    "C) 8",
                                    "D) 9",
                                    "ANSWER: B",
                                    "",
                                    "下列说法正确的是",
                                    "A. 太阳从东方升起",
                                    "B. 水往低处流",
                                    "C. 冰是固体",
                                    "D. 以上都对",
                                    "ANSWER: D",
                                    "",
                                    "冰是",
                                    "A. 固体",
                                    "B. 液体",
                                    "C. 气体",
                                    "D. 等离子体",
                                    "ANSWER: A"},
                                   Encoding::Utf8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets two fresh windows, one for the typed line bank and one for the kept file, so
    // neither sees the other's state, sheets or random draws.
    Window typed, kept;
    const std::string linesFile = typed.folder.file("lines.txt");
    const std::string keptFile = kept.folder.file("kept.txt");
    testing::writeBytes(linesFile, gbkLines(c.lines));
    testing::writeBytes(keptFile, c.file);
    typed.generate(linesFile);
    kept.generate(keptFile);
    // Stops the case before any comparison if the question-count box no longer reads the 4 written
    // into it.
    ASSERT_EQ(kept.platform.texts[Control::抽提数编辑框], "4");

    // A Cp936 bank's sheets stay Cp936, and a bank in any Unicode encoding gives UTF-8 sheets with
    // the mark, so the bytes of the two windows' sheets may differ while their text does not.
    const Encoding sheetEncoding = sheetEncodingFor(detectEncoding(c.file));
    for (int n = 1; n <= kSheets; ++n) {
      SCOPED_TRACE(n);
      const std::string sheet = testing::readBytes(kept.sheetPath(n));
      EXPECT_EQ(detectEncoding(sheet), sheetEncoding);
      // Decoding both sides makes this a comparison of text. The kept sheet's encoding is checked
      // separately on the line before.
      EXPECT_EQ(decoded(sheet), decoded(testing::readBytes(typed.sheetPath(n))));
      // Marked against the file as it is kept, and against the typed lines.
      EXPECT_EQ(kept.answerAndMark(n, keptFile), typed.answerAndMark(n, linesFile));
      // Sheets are read again after marking, so whatever marking writes back into them must match
      // between the two windows as well.
      EXPECT_EQ(decoded(testing::readBytes(kept.sheetPath(n))),
                decoded(testing::readBytes(typed.sheetPath(n))));
    }
  }
}

}  // namespace
}  // namespace drill
