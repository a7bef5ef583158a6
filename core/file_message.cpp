// Messages about a file that failed; see file_message.h.
#include "core/file_message.h"

#include "core/file.h"
#include "core/texts.h"

namespace drill {

Text fileFailureMessage(std::string_view what, const FileName& file, const std::error_code& error) {
  return fileFailureMessage(what, file, errorText(error));
}

Text fileFailureMessage(std::string_view what, const FileName& file, std::string_view reason) {
  return concatText(what, "\n", file.toText(), "\n", texts::reason, reason);
}

}  // namespace drill
