// The report of an import; see import_report.h.
#include "generate/import_report.h"

#include "generate/bank_report.h"

namespace drill {

ImportReport importReport(const BankFile& file, const Settings& settings) {
  const ConvertedBank& conversion = file.conversion;
  // A document gave no lines: what it is, and nothing about a bank it does not hold.
  if (conversion.format == BankFormat::Document) return {formatConvertReport(conversion), false};
  BankFindings findings = findBankFaults(file.bank.lines(), settings);
  const std::vector<int32_t>& sources = conversion.sourceLines;
  if (!sources.empty()) {
    for (std::vector<int32_t>& lines : findings.lines) {
      for (int32_t& line : lines) {
        if (line >= 1 && static_cast<size_t>(line) <= sources.size()) {
          line = sources[static_cast<size_t>(line) - 1];
        }
      }
    }
  }
  const bool conversionClean = conversion.skipped.empty() && conversion.letterOptionLines.empty();
  ImportReport report{formatConvertReport(conversion), conversionClean && findings.clean()};
  if (conversionClean || !findings.nothingFound()) report.text += formatBankReport(findings);
  return report;
}

}  // namespace drill
