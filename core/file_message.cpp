// Messages about a file that failed; see file_message.h.
#include "core/file_message.h"

#include "core/file.h"
#include "core/texts.h"

namespace drill {

Text fileFailureMessage(std::string_view what, const FileName& file, const std::error_code& error) {
  return concatText(what, "\n", file.toText(), "\n", texts::reason, errorText(error));
}

}  // namespace drill
