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
                                 const LocalTime& time, const ClassDocumentMaker& makeDocuments,
                                 const FileName& keyName, std::span<const Pupil> roster) {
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
  const std::string pupilCsv = pupilSummaryCsv(results, roster);
  const std::string questionCsv = questionSummaryCsv(statistics);
  write(summary.pupils, summaryStem, texts::pupilSummarySuffix, pupilCsv);
  write(summary.questions, summaryStem, texts::questionSummarySuffix, questionCsv);
  const Bytes retry = retryBank(statistics, key);
  if (!retry.empty()) {
    write(summary.retry, concatText(texts::retryNamePrefix, stamp), texts::retryNameSuffix, retry);
  }
  if (!makeDocuments) return summary;
  for (const ClassDocument& document :
       makeDocuments({statistics, results, keyName, time, pupilCsv, questionCsv, roster})) {
    if (document.error) {
      summary.failures.emplace_back(
          folder.child(FileName::fromText(concatText(summaryStem, document.suffix))),
          document.error);
      continue;
    }
    FileName written;
    write(written, summaryStem, document.suffix, document.bytes);
    if (!written.empty()) summary.documents.push_back(written);
  }
  return summary;
}

void finishClass(Platform& platform, PickedFolder& folder, const TextFile& key,
                 const FileName& keyName, std::span<const SheetResult> results,
                 const ClassDocumentMaker& makeDocuments, std::span<const Pupil> roster) {
  const ClassStatistics statistics = classStatistics(results);
  platform.setControlText(
      Control::提示编辑框,
      concatText(texts::markedCount, intToText(statistics.marked), texts::markedCountEnd));

  const WrittenSummary summary = writeClassSummary(folder.folder(), statistics, results, key,
                                                   localTimeNow(), makeDocuments, keyName, roster);
  Text report = classReport(statistics, results);
  for (const FileName& file : writtenFiles(summary)) {
    report += concatText(texts::cliSummaryWritten, file.toText(), "\r\n");
  }
  platform.setControlText(Control::样本编辑框, report);
  for (const auto& [file, error] : summary.failures) {
    platform.messageBox(fileFailureMessage(texts::cannotWriteSummary, file, error),
                        texts::summaryFailedTitle, MessageIcon::Error, MessageButtons::Ok,
                        Modality::System);
  }
  if (!summary.documents.empty()) {
    platform.openDocument(summary.documents.front());
  } else if (!summary.pupils.empty()) {
    platform.openDocument(summary.pupils);
  }
}

std::vector<FileName> writtenFiles(const WrittenSummary& summary) {
  std::vector<FileName> files;
  for (const FileName& file : {summary.pupils, summary.questions, summary.retry}) {
    if (!file.empty()) files.push_back(file);
  }
  files.insert(files.end(), summary.documents.begin(), summary.documents.end());
  return files;
}

}  // namespace drill
