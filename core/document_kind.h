// Files that are no text, told by their first bytes: a Word or Excel file, a PDF, rich
// text or a picture picked where a bank, a key or a class list is asked for. None of
// them can be read as it is; the advice says how to make a text of it.
#pragma once

#include <optional>
#include <string_view>

namespace drill {

enum class DocumentKind {
  Office,  // Word or Excel: .docx and .xlsx (a zip) or .doc and .xls (an OLE file)
  Pdf,
  Rtf,      // WordPad's and Word's rich text
  Picture,  // PNG, JPEG or GIF
};

// The kind of file `bytes` start as, or nullopt for anything else (any text).
// Example: documentKind("%PDF-1.7") == DocumentKind::Pdf; documentKind("1. 一") == nullopt.
std::optional<DocumentKind> documentKind(std::string_view bytes);

// What such a file is and how to save its contents as a text, in Chinese, for a report
// or a message ("这是Word或Excel文件,不能直接读取:…").
std::string_view documentAdvice(DocumentKind kind);

}  // namespace drill
