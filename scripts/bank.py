#!/usr/bin/env python3
"""Checks the built-in bank's sources and builds its code-page-936 data file.

Sources: data/bank/*.txt, UTF-8, one question per line in the bank format
    question//correct answer//wrong answer//wrong answer//wrong answer
Blank lines and lines starting with "#" are comments.

  scripts/bank.py check [FILE...]   check the given sources (default: all)
  scripts/bank.py build             check all and write data/default_bank.gbk

Every rule in line_problems keeps a line markable: the marking compares option
texts in upper case and half width, cuts options at two blanks, finds labels
"A:".."D:" by their first occurrence and takes the answer from the last bracket
pair. One more rule keeps a line worth asking: the question must not spell out
its own answer (see giveaway); the few lines where the part it shares with the
answer is no hint are listed, each with its reason, in
data/bank/allowed-giveaways.list.
"""
import pathlib
import re
import sys
import unicodedata

ROOT = pathlib.Path(__file__).resolve().parent.parent
SOURCES = ROOT / "data" / "bank"
OUTPUT = ROOT / "data" / "default_bank.gbk"
# Not a .txt file, so that it is never taken for a topic file of the bank.
ALLOWED_GIVEAWAYS = SOURCES / "allowed-giveaways.list"
TOTAL = 933
MAX_LINE_BYTES = 280


def half_width(s: str) -> str:
    """The marking's fold: full-width forms, ideographic space, ～ ☆ ★."""
    out = []
    for ch in s:
        o = ord(ch)
        if 0xFF01 <= o <= 0xFF5E:
            out.append(chr(o - 0xFEE0))
        elif ch == "\u3000":
            out.append(" ")
        elif ch in "～":
            out.append("~")
        elif ch in "☆★":
            out.append("*")
        else:
            out.append(ch)
    return "".join(out)


def normal(s: str) -> str:
    return half_width(s).upper()


def line_problems(line: str):
    fields = line.split("//")
    if len(fields) != 5:
        yield f"has {len(fields)} fields, needs exactly 5"
        return
    try:
        encoded = line.encode("gbk")
    except UnicodeEncodeError as e:
        yield f"has a character outside code page 936: {e.object[e.start:e.end]!r}"
        return
    if len(encoded) > MAX_LINE_BYTES:
        yield f"is {len(encoded)} bytes, at most {MAX_LINE_BYTES}"
    if "\r" in line or "\x00" in line or "\x1a" in line:
        yield "holds CR, NUL or Ctrl-Z"
    for i, f in enumerate(fields, 1):
        if not f:
            yield f"field {i} is empty"
        if f != f.strip():
            yield f"field {i} starts or ends with white space"
        if "  " in f or "\u3000" in f:
            yield f"field {i} holds two adjacent spaces or an ideographic space"
    question, answers = fields[0], fields[1:]
    if re.search(r"[)）]\s*$", question):
        yield "question ends in a bracket pair of its own"
    if "((" in half_width(question) or "))" in half_width(question):
        yield "question holds doubled brackets"
    for a in answers:
        if re.search(r"[a-z]", a):
            yield f"answer {a!r} holds lower-case ASCII letters"
        if half_width(a) != a:
            yield f"answer {a!r} holds full-width forms"
        if re.search(r"[ABCD]:", normal(a)):
            yield f"answer {a!r} holds an option label"
    if len({normal(a) for a in answers}) != 4:
        yield "answers are not all different"


def is_han(ch: str) -> bool:
    o = ord(ch)
    return 0x3400 <= o <= 0x4DBF or 0x4E00 <= o <= 0x9FFF or 0xF900 <= o <= 0xFAFF


def is_word_char(ch: str) -> bool:
    return is_han(ch) or ("0" <= ch <= "9") or ("A" <= ch <= "Z") or ("a" <= ch <= "z")


def cues(option: str):
    """The parts of an option that, seen in a question, point a pupil at it: the whole
    option; its first character when that is a Chinese character (the leading character
    of a compound is what tells it apart: 京胡 from 二胡, 蛙泳 from 蝶泳); and every run of
    two or more letters, digits or Chinese characters that holds a Chinese character.
    Other single characters, digits inside numbers and runs across punctuation say
    too little to count."""
    found = {option}
    if is_han(option[0]):
        found.add(option[0])
    for i in range(len(option)):
        for j in range(i + 2, len(option) + 1):
            run = option[i:j]
            if not is_word_char(run[-1]):
                break
            if is_word_char(run[0]) and any(is_han(c) for c in run):
                found.add(run)
    return found


def giveaway(question: str, answers):
    """The cues by which the question gives its correct answer (answers[0]) away, or [].

    A cue points at an option when the question holds it and no other option does: a
    part that several options share picks none of them out. The answer is given away
    when the question points at it and at no wrong answer."""
    q = normal(question)
    options = [normal(a) for a in answers]

    def pointing(k):
        others = options[:k] + options[k + 1:]
        return [c for c in cues(options[k]) if c in q and not any(c in o for o in others)]

    right = pointing(0)
    if right and not any(pointing(k) for k in range(1, len(options))):
        return sorted(right, key=lambda c: (-len(c), c))
    return []


def read_allowed_giveaways():
    """Question text -> (line number, reason) from the allow-list."""
    allowed, errors = {}, []
    for n, raw in enumerate(ALLOWED_GIVEAWAYS.read_text(encoding="utf-8").splitlines(), 1):
        if not raw.strip() or raw.startswith("#"):
            continue
        where = f"{ALLOWED_GIVEAWAYS.name}:{n}"
        fields = raw.split("//")
        if len(fields) != 2 or not fields[0] or not fields[1].strip():
            errors.append(f"{where}: needs exactly: question//reason: {raw}")
        elif fields[0] in allowed:
            errors.append(f"{where}: lists its question twice: {raw}")
        else:
            allowed[fields[0]] = (n, fields[1])
    return allowed, errors


def read_sources(paths):
    for path in paths:
        for n, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            line = raw.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            yield path, n, line


def check(paths, whole_bank):
    allowed, errors = read_allowed_giveaways()
    seen, lines, used = {}, [], set()
    for path, n, line in read_sources(paths):
        where = f"{path.name}:{n}"
        problems = list(line_problems(line))
        for p in problems:
            errors.append(f"{where}: {p}: {line}")
        fields = line.split("//")
        key = normal(fields[0])
        if key in seen:
            errors.append(f"{where}: question repeats {seen[key]}: {line}")
        else:
            seen[key] = where
        if not problems:
            given = giveaway(fields[0], fields[1:])
            if given and fields[0] in allowed:
                used.add(fields[0])
            elif given:
                errors.append(f"{where}: the question gives its answer away (it holds"
                              f" {'、'.join(given)} of the answer and no part that only a wrong"
                              f" answer has); reword it, or list it in {ALLOWED_GIVEAWAYS.name}"
                              f" with the reason: {line}")
        lines.append(line)
    # Only a check of the whole bank sees every question an entry could be for.
    if whole_bank:
        for question, (n, _) in allowed.items():
            if question not in used:
                errors.append(f"{ALLOWED_GIVEAWAYS.name}:{n}: no question of the bank gives"
                              f" its answer away with this text; remove the entry: {question}")
    return errors, lines


def main(argv):
    if len(argv) < 2 or argv[1] not in ("check", "build"):
        print(__doc__)
        return 2
    all_sources = sorted(SOURCES.glob("*.txt"))
    paths = [pathlib.Path(p).resolve() for p in argv[2:]] or all_sources
    errors, lines = check(paths, paths == all_sources)
    for e in errors:
        print(e)
    print(f"{len(lines)} questions checked, {len(errors)} problems")
    if errors:
        return 1
    if argv[1] == "build":
        if len(lines) != TOTAL:
            print(f"the bank needs exactly {TOTAL} questions, the sources hold {len(lines)}")
            return 1
        OUTPUT.write_bytes(b"".join(l.encode("gbk") + b"\r\n" for l in lines))
        print(f"wrote {OUTPUT.relative_to(ROOT)}, {OUTPUT.stat().st_size} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
