// After a class of sheets is marked; see class_summary.h.
#include "check/class_summary.h"

#include <algorithm>

#include "core/file.h"
#include "core/file_message.h"
#include "core/free_name.h"
#include "core/number.h"
#include "core/texts.h"

namespace drill {
WrittenSummary writeClassSummary(const FileName& folder, const ClassStatistics& statistics,
                                 std::span<const SheetResult> results, const TextFile& key,
                                 const LocalTime& time) {
  WrittenSummary summary;
  const Text stamp = timeStamp(time);
  const Text summaryStem = concatText(texts::summaryNamePrefix, stamp);
  auto write = [&](FileName& into, std::string_view stem, std::string_view suffix,
                   std::string_view bytes) {
    FileResult<FileName> written = writeUnderFreeName(folder, stem, suffix, bytes);
    if (written) {
      into = written.value();
    } else {
      summary.failures.emplace_back(folder.child(FileName::fromText(concatText(stem, suffix))),
                                    written.error());
    }
  };
  write(summary.pupils, summaryStem, texts::pupilSummarySuffix, pupilSummaryCsv(results));
  write(summary.questions, summaryStem, texts::questionSummarySuffix,
        questionSummaryCsv(statistics));
  const Bytes retry = retryBank(statistics, key);
  if (!retry.empty()) {
    write(summary.retry, concatText(texts::retryNamePrefix, stamp), texts::retryNameSuffix, retry);
  }
  return summary;
}

void finishClass(Platform& platform, PickedFolder& folder, const TextFile& key,
                 std::span<const SheetResult> results) {
  const ClassStatistics statistics = classStatistics(results);
  platform.setControlText(
      Control::提示编辑框,
      concatText(texts::markedCount, intToText(statistics.marked), texts::markedCountEnd));
  platform.setControlText(Control::样本编辑框, classReport(statistics, results));

  const WrittenSummary summary =
      writeClassSummary(folder.folder(), statistics, results, key, localTimeNow());
  for (const auto& [file, error] : summary.failures) {
    platform.messageBox(fileFailureMessage(texts::cannotWriteSummary, file, error),
                        texts::summaryFailedTitle, MessageIcon::Error, MessageButtons::Ok,
                        Modality::System);
  }
  if (!summary.pupils.empty()) platform.openDocument(summary.pupils);
}

}  // namespace drill
