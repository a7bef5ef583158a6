// The files a class marking adds; see class_documents.h.
#include "report/class_documents.h"

#include "core/texts.h"
#include "report/class_report.h"
#include "report/class_workbook.h"

namespace drill {

// Builds the report page first and the workbook second; the page gets no error of its own, while
// the workbook's entry carries the error that classWorkbook returned, so the caller can report why
// it failed.
std::vector<ClassDocument> classDocuments(const ClassMarking& marking) {
  std::vector<ClassDocument> documents;
  // The page names the key by the leaf of its path; a refresh of 0 means the page never reloads
  // itself.
  const ReportPage page = {marking.keyName.leaf().toText(), marking.time, 0};
  documents.push_back({Text(texts::reportNameSuffix),
                       classReportHtml(marking.statistics, marking.results, page, marking.roster),
                       {}});
  FileResult<Bytes> workbook = classWorkbook(marking.pupilCsv, marking.questionCsv);
  documents.push_back(
      {Text(texts::workbookNameSuffix), std::move(workbook.value()), workbook.error()});
  return documents;
}

}  // namespace drill
