// 导入名单; see roster_handler.h.
#include "roster/roster_handler.h"

#include "core/file.h"
#include "core/file_message.h"
#include "core/texts.h"
#include "roster/roster.h"

namespace drill {

// pupils is replaced only when a list is read that is not a document. A cancelled pick, a file
// that cannot be read, or a picked document all leave the current list as it was.
void importRoster(Platform& platform, PickedFolder& folder, std::vector<Pupil>& pupils) {
  const FileFilter filters[] = {{Text(texts::rosterFiles), "*.txt;*.csv"},
                                {Text(texts::allFiles), "*.*"}};
  const std::optional<FileName> picked = folder.pickFile(platform, texts::rosterPrompt, filters);
  if (!picked) return;
  const FileResult<Bytes> bytes = readFileBytes(*picked);
  if (!bytes) {
    platform.messageBox(fileFailureMessage(texts::cannotReadRoster, *picked, bytes.error()),
                        texts::buttonRoster, MessageIcon::Error, MessageButtons::Ok,
                        Modality::System);
    return;
  }
  Roster roster = readRoster(bytes.value());
  // A class list kept in Excel, picked as it is: the message says how to save it.
  if (roster.document) {
    // The message joins the read failure text with advice for that document kind, instead of an
    // error code.
    platform.messageBox(
        fileFailureMessage(texts::cannotReadRoster, *picked, documentAdvice(*roster.document)),
        texts::buttonRoster, MessageIcon::Error, MessageButtons::Ok, Modality::System);
    return;
  }
  // The output box shows the count first, then one line per problem, if there are any.
  platform.setControlText(Control::样本编辑框, concatText(rosterSummary(roster), "\r\n",
                                                          formatRosterProblems(roster.problems)));
  // The problems are only shown; pupils with a repeated name or 学号 stay in the list that is kept.
  pupils = std::move(roster.pupils);
}

}  // namespace drill
