// Spreadsheet records: RFC 4180 quoting, tab-separated text, where each record starts.
#include "core/csv_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace drill {
namespace {

TEST(CsvRecordsTest, ReadsRecords) {
  using Cells = std::vector<Text>;
  struct Case {
    std::string text;
    char delimiter;
    std::vector<std::pair<int32_t, Cells>> records;
  } cases[] = {
      {"", ',', {}},
      {"a,b\r\nc,d\r\n", ',', {{1, {"a", "b"}}, {2, {"c", "d"}}}},
      {"a,b\nc", ',', {{1, {"a", "b"}}, {2, {"c"}}}},
      {"a,\"b,\"\"c\"\"\"\r\nd", ',', {{1, {"a", "b,\"c\""}}, {2, {"d"}}}},
      {"\"two\r\nlines\",x\r\ny\r\n", ',', {{1, {"two\r\nlines", "x"}}, {3, {"y"}}}},
      {"\"\",\"\"", ',', {{1, {"", ""}}}},
      {"a,", ',', {{1, {"a", ""}}}},
      {"\r\n\r\na", ',', {{1, {""}}, {2, {""}}, {3, {"a"}}}},
      {"ab\"c\",d", ',', {{1, {"ab\"c\"", "d"}}}},  // a quote inside a cell is a character
      {"\"open,to the end", ',', {{1, {"open,to the end"}}}},
      {"1\t张三,李\r\n", '\t', {{1, {"1", "张三,李"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::pair<int32_t, Cells>> got;
    // The cells are moved out because each record is dropped once it is compared.
    for (CsvRecord& record : readCsvRecords(c.text, c.delimiter)) {
      got.emplace_back(record.line, std::move(record.cells));
    }
    EXPECT_EQ(got, c.records);
  }
}

// The first line that is not blank or only spaces decides the delimiter: a tab there gives '\t',
// while a line with no tab, or empty text, falls back to ','.
TEST(CsvRecordsTest, DelimiterFromTheFirstLineThatIsNotBlank) {
  EXPECT_EQ(csvDelimiterOf("\r\n  \r\na\tb\r\nc,d"), '\t');
  EXPECT_EQ(csvDelimiterOf("a,b\r\nc\td"), ',');
  EXPECT_EQ(csvDelimiterOf("张三\r\n"), ',');
  EXPECT_EQ(csvDelimiterOf(""), ',');
}

}  // namespace
}  // namespace drill
