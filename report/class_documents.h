// The files a class marking adds beside its summaries: the report page and the workbook.
#pragma once

#include <vector>

#include "check/class_summary.h"

namespace drill {

// The report page (批阅汇总-<time>-报告.html, first, so that it is the file opened) and
// the workbook (批阅汇总-<time>.xlsx, or its reason when the workbook cannot be made).
// The one maker both windows and the command line hand to the class marking.
std::vector<ClassDocument> classDocuments(const ClassMarking& marking);

}  // namespace drill
