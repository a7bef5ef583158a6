/*
 * Shows the about box: one system-modal Yes/No question, titled with a fixed text joined to the
 * contact, that opens the works page only when answered Yes.
 */
#include "core/about.h"

#include "core/text.h"
#include "core/texts.h"

namespace drill {

void showAbout(Platform& platform, std::string_view contact, std::string_view worksUrl) {
  if (platform.messageBox(texts::aboutQuestion, concatText(texts::aboutTitle, contact),
                          MessageIcon::Information, MessageButtons::YesNo,
                          Modality::System) == MessageAnswer::Yes) {
    platform.openWebPage(worksUrl);
  }
}

}  // namespace drill
