#!/usr/bin/env python3
"""Turns core/texts.txt (UTF-8) into a C++ header of code page 936 byte strings.

  make_texts.py INPUT OUTPUT

Each "name = text" line becomes `inline constexpr std::string_view name`, and the header
also lists every text with its UTF-8 form, so that a test can convert each one back.
"""
import sys


def unescape(s: str) -> str:
    out, i = [], 0
    while i < len(s):
        if s[i] == "\\" and i + 1 < len(s):
            out.append({"r": "\r", "n": "\n", "t": "\t", "\\": "\\"}[s[i + 1]])
            i += 2
        else:
            out.append(s[i])
            i += 1
    return "".join(out)


def literal(data: bytes) -> str:
    return '"' + "".join(f"\\x{b:02x}" for b in data) + '"'


def main() -> int:
    source, target = sys.argv[1], sys.argv[2]
    entries = []
    with open(source, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            name, sep, text = line.partition(" = ")
            if not sep or not name.isidentifier():
                sys.exit(f"{source}:{number}: expected 'name = text'")
            text = unescape(text)
            # Python's gbk codec agrees with the Windows table on every character these
            # texts use; the catalogue test checks each text against the program's own.
            entries.append((name, text, text.encode("gbk")))
    out = ["// Generated from core/texts.txt by scripts/make_texts.py; do not edit.",
           "#pragma once", "", "#include <string_view>", "", "namespace drill::texts {", ""]
    for name, text, data in entries:
        out.append(f"inline constexpr std::string_view {name}{{{literal(data)}, {len(data)}}};")
    out += ["", "struct CatalogueEntry {", "  std::string_view name, utf8, text;", "};", "",
            "inline constexpr CatalogueEntry kCatalogue[] = {"]
    for name, text, data in entries:
        utf8 = text.encode("utf-8")
        out.append(f'    {{"{name}", {{{literal(utf8)}, {len(utf8)}}}, {name}}},')
    out += ["};", "", "}  // namespace drill::texts", ""]
    new = "\n".join(out)
    try:
        with open(target, encoding="utf-8") as f:
            if f.read() == new:
                return 0
    except FileNotFoundError:
        pass
    with open(target, "w", encoding="utf-8") as f:
        f.write(new)
    return 0


if __name__ == "__main__":
    sys.exit(main())
