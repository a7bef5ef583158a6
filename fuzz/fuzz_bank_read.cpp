// Fuzzes the reading of a bank: a whole file read as text, cut into lines, and imported.
//
// Input: the bytes of the bank file, any values. The same bytes are read from a disk file
// and from an in-memory file, and through the 导入题目 click with the scripted fake
// platform; the text must end where the rule says, the reads must agree, and the lines
// must give the text back up to their line ends.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/file.h"
#include "core/number.h"
#include "core/text.h"
#include "fuzz_support.h"
#include "generate/generation_handlers.h"
#include "reference_text.h"
#include "support/fake_platform.h"

namespace drill {
namespace {

constexpr std::string_view kFileRead = "\xbf\xc9\xc9\xfa\xb3\xc9\xcf\xb0\xcc\xe2";  // 可生成习题

// The text with every CR LF made a lone LF, left to right.
Text withLfLineEnds(std::string_view text) {
  Text out;
  for (size_t pos = 0; pos < text.size(); ++pos) {
    if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') continue;
    out.push_back(text[pos]);
  }
  return out;
}

// Reads the open file twice: the text, then nothing more (the position stays on the byte
// that ended the text); after seekToStart the same text again.
Text readChecked(FileNumber file) {
  const Text text = readAllText(file);
  FUZZ_CHECK(readAllText(file).empty());
  FUZZ_CHECK(seekToStart(file));
  FUZZ_CHECK(readAllText(file) == text);
  closeFile(file);
  FUZZ_CHECK(readAllText(file).empty());
  return text;
}

void checkLines(std::string_view text) {
  const TextList lines = splitLines(text);
  Text joined;
  size_t lineFeeds = 0;
  for (int32_t i = 1; i <= listSize(lines); ++i) {
    FUZZ_CHECK(listItem(lines, i).find('\n') == Text::npos);
    if (i > 1) joined += '\n';
    joined += listItem(lines, i);
  }
  for (const char c : text) lineFeeds += c == '\n' ? 1 : 0;
  const bool endsInLineFeed = !text.empty() && text.back() == '\n';
  // Every LF ends a line; a last line without one counts too.
  FUZZ_CHECK(lines.items().size() == lineFeeds + (text.empty() || endsInLineFeed ? 0 : 1));
  if (endsInLineFeed) joined += '\n';
  FUZZ_CHECK(joined == withLfLineEnds(text));
}

}  // namespace
}  // namespace drill

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace drill;
  const std::string_view bytes = fuzz::asView(data, size);
  const reference::ReadEnd end = reference::readEnd(bytes);
  const std::string_view expected = bytes.substr(0, end.textLength);

  static const std::string path = fuzz::scratchFile("bank.txt");
  fuzz::writeWholeFile(path, bytes);
  const FileName name = FileName::fromNative(path);

  const FileNumber disk = openFile(name);
  FUZZ_CHECK(disk != 0);
  const Text text = readChecked(disk);
  FUZZ_CHECK(text == expected);
  FUZZ_CHECK(text.find('\0') == Text::npos);

  const FileNumber memory = openMemoryFile();
  FUZZ_CHECK(writeText(memory, bytes));
  FUZZ_CHECK(seekToStart(memory));
  FUZZ_CHECK(readChecked(memory) == text);

  checkLines(text);

  testing::FakePlatform platform;
  platform.dialogAnswers.push_back({true, path});
  Session session;
  importQuestionBank(platform, session);
  FUZZ_CHECK(session.questionBank == splitLines(text));
  FUZZ_CHECK(platform.texts[Control::提示编辑框] == kFileRead);
  FUZZ_CHECK(platform.texts[Control::抽提数编辑框] == intToText(listSize(session.questionBank)));
  FUZZ_CHECK(platform.dialogCalls.size() == 1 && platform.messages.empty());
  return 0;
}
