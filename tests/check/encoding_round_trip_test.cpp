// Banks, keys and sheets in every encoding the program reads, from generation to the
// review header: nothing is lost and the header speaks the sheet's encoding.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "check/marking_handler.h"
#include "check/review_file.h"
#include "core/codepage.h"
#include "core/encoding.h"
#include "generate/generation_handlers.h"
#include "support/handler_files.h"
#include "support/hex_bytes.h"

namespace drill {
namespace {

// 𠮷 (outside code page 936) and an emoji in a question and in an answer.
const std::string kBankUtf8 =
    "𠮷野家是哪国的?//日本//中国//韩国//美国\r\n"
    "哪个是笑脸😀?//😀//😢//😡//😱\r\n"
    "1+1=//2//3//4//5\r\n";

const Encoding kEncodings[] = {Encoding::Cp936, Encoding::Utf8, Encoding::Utf8Bom,
                               Encoding::Utf16Le, Encoding::Utf16Be};

std::string nameOf(Encoding encoding) {
  switch (encoding) {
    case Encoding::Cp936:
      return "cp936";
    case Encoding::Utf8:
      return "utf8";
    case Encoding::Utf8Bom:
      return "utf8-bom";
    case Encoding::Utf16Le:
      return "utf16le";
    case Encoding::Utf16Be:
      return "utf16be";
  }
  return "?";
}

Bytes fileBytes(std::string_view utf8, Encoding encoding) {
  return concatText(byteOrderMark(encoding), encodeText(utf8ToInner(utf8), encoding));
}

// Writes the letters into the sheet's brackets, in the sheet's own encoding.
Bytes answerSheet(const Bytes& sheet, const std::vector<std::string>& letters) {
  const Encoding encoding = detectEncoding(sheet);
  Text text = decodeText(std::string_view(sheet).substr(byteOrderMarkLength(encoding)), encoding);
  size_t at = 0;
  for (const std::string& letter : letters) {
    at = text.find("()", at);
    text.insert(at + 1, letter);
    at += 2 + letter.size();
  }
  return concatText(byteOrderMark(encoding), encodeText(text, encoding));
}

struct Generated {
  Bytes sheet;
  Text sheetText;  // inner form
};

Generated generate(const TempFolder& folder, const Bytes& bank) {
  writeBytes(folder.path() / "bank.txt", bank);
  FakePlatform window;
  window.dialogAnswers.push_back({true, folder.file("bank.txt"), {}});
  PickedFolder picked(FileName::fromNative(folder.path().string()));
  GenerationState state;
  importQuestionBank(window, picked, state);
  RandomSource random([] { return 99u; });
  generateSheets(window, picked, state, random);
  Generated made;
  made.sheet = readBytes(folder.path() / "打乱的习题[1].txt");
  const Encoding encoding = detectEncoding(made.sheet);
  made.sheetText =
      decodeText(std::string_view(made.sheet).substr(byteOrderMarkLength(encoding)), encoding);
  return made;
}

TEST(EncodingRoundTrip, EveryEncodingFromBankToHeader) {
  for (const Encoding encoding : kEncodings) {
    SCOPED_TRACE(nameOf(encoding));
    TempFolder folder;
    const Generated made = generate(folder, fileBytes(kBankUtf8, encoding));
    // A code-page-936 bank is written as it always was; every other as UTF-8 with a mark.
    const Encoding sheetEncoding = detectEncoding(made.sheet);
    EXPECT_EQ(sheetEncoding, encoding == Encoding::Cp936 ? Encoding::Cp936 : Encoding::Utf8Bom);
    if (encoding != Encoding::Cp936) {
      // The question texts reach the sheet unchanged, characters beyond code page 936 too.
      const std::string utf8 = innerToUtf8(made.sheetText);
      EXPECT_NE(utf8.find(":𠮷野家是哪国的?()"), std::string::npos) << utf8;
      EXPECT_NE(utf8.find(":哪个是笑脸😀?()"), std::string::npos) << utf8;
      EXPECT_NE(utf8.find("😱"), std::string::npos);
    }

    // All three wrong: "Z" cannot be a right letter.
    const Bytes answered = answerSheet(made.sheet, {"Z", "Z", "Z"});
    writeBytes(folder.path() / "answered.txt", answered);
    FakePlatform marker;
    marker.dialogAnswers.push_back({true, folder.file("bank.txt"), {}});
    marker.dialogAnswers.push_back({true, folder.file("answered.txt"), {}});
    PickedFolder picked(FileName::fromNative(folder.path().string()));
    markSheet(marker, picked);
    EXPECT_EQ(marker.texts[Control::提示编辑框], utf8ToInner("得分0/3"));

    const Bytes marked = readBytes(folder.path() / "answered.txt");
    // The header stands after the sheet's mark, in its encoding; the old bytes follow whole.
    const size_t mark = byteOrderMarkLength(sheetEncoding);
    ASSERT_GT(marked.size(), answered.size());
    EXPECT_EQ(marked.substr(0, mark), answered.substr(0, mark));
    EXPECT_EQ(marked.substr(marked.size() - (answered.size() - mark)), answered.substr(mark));
    const Text header =
        decodeText(std::string_view(marked).substr(mark, marked.size() - answered.size()),
                   sheetEncoding == Encoding::Utf8Bom ? Encoding::Utf8 : sheetEncoding);
    EXPECT_EQ(innerToUtf8(header).substr(0, std::string("已批阅,你的答案:").size()),
              "已批阅,你的答案:")
        << hexBytes(header);
    EXPECT_NE(innerToUtf8(header).find("1:Z,2:Z,3:Z,"), std::string::npos);

    // Marked again: recognised as reviewed in every encoding, and left alone.
    FakePlatform again;
    again.dialogAnswers.push_back({true, folder.file("bank.txt"), {}});
    again.dialogAnswers.push_back({true, folder.file("answered.txt"), {}});
    markSheet(again, picked);
    EXPECT_EQ(again.texts[Control::提示编辑框], utf8ToInner("此文件已阅"));
    EXPECT_EQ(readBytes(folder.path() / "answered.txt"), marked);
  }
}

TEST(EncodingRoundTrip, KeyAndSheetInDifferentEncodingsMarkAlike) {
  // Only characters code page 936 has, so that a code-page-936 key can hold them.
  const std::string bank = "天空是什么颜色?//蓝色//红色//绿色//黄色\r\n１＋１=//２//3//4//5\r\n";
  const std::string sheet =
      "1:天空是什么颜色?(B)\r\nA:红色  B:蓝色  C:绿色  D:黄色  \r\n"
      "2:１＋１=(a)\r\nA:3  B:２  C:4  D:5  \r\n";
  for (const Encoding keyEncoding : kEncodings) {
    for (const Encoding sheetEncoding : kEncodings) {
      SCOPED_TRACE(nameOf(keyEncoding) + " key, " + nameOf(sheetEncoding) + " sheet");
      const TextFile key = TextFile::fromBytes(fileBytes(bank, keyEncoding));
      const TextFile answered = TextFile::fromBytes(fileBytes(sheet, sheetEncoding));
      const SheetMarks marks = markAnswers(key.text(), answered.text(), Settings());
      EXPECT_EQ(innerToUtf8(marks.header), "已批阅,你的答案:2:A,\r\n已批阅,正确答案:2:B,\r\n");
    }
  }
}

TEST(EncodingRoundTrip, ReviewedSheetBytesKeepMarkAndEveryOldByte) {
  const Text header = utf8ToInner("已批阅,你的答案全部正确！\r\n");
  struct Case {
    Encoding encoding;
    std::string oldUtf8;
  } cases[] = {{Encoding::Utf8Bom, "1:q()\r\n"},
               {Encoding::Utf16Le, "1:q()\r\n"},
               {Encoding::Utf16Be, "1:q()\r\n"},
               {Encoding::Utf8, "1:𠮷()\r\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(nameOf(c.encoding));
    const Bytes old = fileBytes(c.oldUtf8, c.encoding) + std::string("\0\x1a tail", 7);
    const Bytes marked = reviewedSheetBytes(old, header);
    const size_t mark = byteOrderMarkLength(c.encoding);
    EXPECT_EQ(marked, concatText(old.substr(0, mark),
                                 encodeText(header, c.encoding == Encoding::Utf8Bom ? Encoding::Utf8
                                                                                    : c.encoding),
                                 old.substr(mark)));
  }
}

// A code-page-936 sheet gets the header byte for byte, even where a pupil's bytes look
// like a four-byte character of the inner form (AF 30 91 31 is no character of code
// page 936): a conversion would have put "?" in their place.
TEST(EncodingRoundTrip, ACodePage936SheetGetsTheHeaderByteForByte) {
  const Bytes odd = "\xaf\x30\x91\x31";
  const Bytes old = concatText("1:q(", odd, ")\r\nA:x  B:y  \r\n");
  const Text header = concatText(utf8ToInner("已批阅,你的答案:"), "1:", odd, ",\r\n",
                                 utf8ToInner("已批阅,正确答案:"), "1:A,\r\n");
  ASSERT_EQ(detectEncoding(old), Encoding::Cp936);
  EXPECT_EQ(reviewedSheetBytes(old, header), header + old);
}

}  // namespace
}  // namespace drill
