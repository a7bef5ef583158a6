// Files that are no text; see document_kind.h.
#include "core/document_kind.h"

#include "core/texts.h"

namespace drill {

std::optional<DocumentKind> documentKind(std::string_view bytes) {
  struct Signature {
    std::string_view start;
    DocumentKind kind;
  };
  // A zip (.docx, .xlsx), an OLE file (.doc, .xls), PDF, rich text, PNG, JPEG and GIF.
  static constexpr Signature kSignatures[] = {
      {"PK\x03\x04", DocumentKind::Office}, {"\xD0\xCF\x11\xE0", DocumentKind::Office},
      {"%PDF-", DocumentKind::Pdf},         {"{\\rtf", DocumentKind::Rtf},
      {"\x89PNG", DocumentKind::Picture},   {"\xFF\xD8\xFF", DocumentKind::Picture},
      {"GIF8", DocumentKind::Picture},
  };
  for (const Signature& signature : kSignatures) {
    if (bytes.starts_with(signature.start)) return signature.kind;
  }
  return std::nullopt;
}

std::string_view documentAdvice(DocumentKind kind) {
  switch (kind) {
    case DocumentKind::Office:
      return texts::documentOffice;
    case DocumentKind::Pdf:
      return texts::documentPdf;
    case DocumentKind::Rtf:
      return texts::documentRtf;
    case DocumentKind::Picture:
      break;
  }
  return texts::documentPicture;
}

}  // namespace drill
