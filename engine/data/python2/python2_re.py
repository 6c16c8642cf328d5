"""The module re as world scripts know it from Python 2.

The engine loads this module into the embedded interpreter as "python2_re". Without re.UNICODE
(or "(?u)" in the pattern), Python 2's \\w, \\W, \\s, \\S, \\d, \\D, \\b and \\B knew only ASCII, for
byte strings and unicode text alike, and re.LOCALE meant the C locale, which is ASCII too; Python
3 gives a str pattern the Unicode meaning. RE_MODULE compiles patterns with Python 2's meaning,
and what a pattern takes out of unicode text is unicode text, as it was. Its sub, subn and split
find matches as Python 2 did: an empty match next to the previous match does not count, and split
never splits at an empty match (Python 3.7 changed both), and escape puts a backslash before every
character but ASCII letters and digits. A backslash before an ASCII letter that has no meaning
stands for the letter in a pattern, and for itself in a replacement, as in Python 2 (Python 3.7
refuses both). The methods take Python 2's keywords too (p.match(pattern=...), p.findall(source=...)).
"""

import functools
import re
import string as _string
import sys
import types

from python2_unicode import Unicode, unicode_text


def _texts(result, subject):
    """A result of the pattern (text, or lists and tuples of it) for the subject's kind of text."""
    if not issubclass(type(subject), Unicode):
        return result
    if isinstance(result, str):
        return unicode_text(result)
    if isinstance(result, (list, tuple)):
        return type(result)(_texts(item, subject) for item in result)
    return result


_ALPHANUMERIC = frozenset(_string.ascii_letters + _string.digits)
_MATCHES_EMPTY = {}  # compiled pattern: whether some match of it can be empty


def _can_match_empty(compiled):
    if compiled not in _MATCHES_EMPTY:
        try:
            _MATCHES_EMPTY[compiled] = re._parser.parse(compiled.pattern, compiled.flags).getwidth()[0] == 0
        except Exception:
            _MATCHES_EMPTY[compiled] = True
    return _MATCHES_EMPTY[compiled]


def _scan(compiled, string):
    """The matches as Python 2 searched for them: after an empty match the next search starts a
    character on (Python 3.7 tries a longer match at the same place first)."""
    position = 0
    while position <= len(string):
        found = compiled.search(string, position)
        if found is None:
            return
        yield found
        position = found.end() + 1 if found.start() == found.end() else found.end()


def _python2_subn(compiled, replace, string, count):
    """subn as Python 2 made it: a match that is empty where the last replaced one ended is passed
    over."""
    pieces, last, done = [], 0, 0
    for found in _scan(compiled, string):
        if count and done == count:
            break
        if found.start() == found.end() == last and done:
            continue
        pieces += [string[last:found.start()], replace(found)]
        last, done = found.end(), done + 1
    pieces.append(string[last:])
    return string[:0].join(pieces), done


def _python2_split(compiled, string, maxsplit):
    """split as Python 2 made it: never at an empty match."""
    pieces, last, done = [], 0, 0
    for found in _scan(compiled, string):
        if maxsplit and done == maxsplit:
            break
        if found.start() == found.end():
            continue
        pieces += [string[last:found.start()], *found.groups()]
        last, done = found.end(), done + 1
    pieces.append(string[last:])
    return pieces


# What tells where a pattern's escapes are: an escape, the start of a set (with a "]" right after
# it, which belongs to the set), the end of a set, and the start of a comment of a verbose pattern.
# (These expressions are compiled at their first use, which keeps them out of the game's start.)
_PATTERN_SIGNS = r"\\.|\[\^?\]?|\]|#"
_VERBOSE = r"\(\?[a-zA-Z]*x"
# The letters after a backslash that Python 2 read as escapes, outside a set and inside one (where
# \A, \B and \Z stood for the letters).
_ESCAPED_LETTERS = frozenset("abdfnrstvwxABDSWZ")
_ESCAPED_LETTERS_IN_SETS = frozenset("abdfnrstvwxDSW")


@functools.lru_cache(maxsize=256)
def _python3_pattern(pattern, verbose):
    """The pattern with each escape of an ASCII letter that Python 2 did not know (\\q, and \\u,
    \\U and \\N, which Python 3 reads) written as the letter, which Python 2 read it as."""
    verbose = verbose or re.search(_VERBOSE, pattern) is not None
    signs = re.compile(_PATTERN_SIGNS, re.DOTALL)
    parts, in_set, position = [], False, 0
    while (sign := signs.search(pattern, position)) is not None:
        parts.append(pattern[position:sign.start()])
        text, position = sign.group(), sign.end()
        if text[0] == "\\":
            letter = text[1]
            known = _ESCAPED_LETTERS_IN_SETS if in_set else _ESCAPED_LETTERS
            if letter.isascii() and letter.isalpha() and letter not in known:
                text = letter
        elif text[0] == "[":
            if in_set:  # a character of the set
                text, position = "[", sign.start() + 1
            in_set = True
        elif text == "]":
            in_set = False
        elif verbose and not in_set:  # a comment, up to the end of the line
            end = pattern.find("\n", position)
            position = len(pattern) if end < 0 else end
            text = pattern[sign.start():position]
        parts.append(text)
    parts.append(pattern[position:])
    return "".join(parts)


def _pattern(pattern, flags):
    if not isinstance(pattern, str) or "\\" not in pattern:
        return pattern
    return _python3_pattern(str.__str__(pattern), bool(flags & re.VERBOSE))


_TEMPLATE_ESCAPE = r"\\(.)"
# The letters that Python 2 read after a backslash in a replacement (\g<name>, \n ...).
_TEMPLATE_LETTERS = frozenset("abfnrtvg")


def _template_escape(found):
    letter = found.group(1)
    return "\\\\" + letter if letter.isascii() and letter.isalpha() and letter not in _TEMPLATE_LETTERS else \
        found.group()


@functools.lru_cache(maxsize=256)
def _python3_template(template):
    """The replacement with each escape of an ASCII letter that Python 2 did not know (\\c) kept
    as the backslash and the letter, as Python 2 kept it."""
    return re.sub(_TEMPLATE_ESCAPE, _template_escape, template, flags=re.DOTALL)


def _template(template):
    if not isinstance(template, str) or "\\" not in template:
        return template
    return _python3_template(str.__str__(template))


def _match(found, subject):
    return Python2Match(found) if found is not None and issubclass(type(subject), Unicode) else found


class Python2Match:
    """A match in unicode text, whose groups are unicode text."""

    __slots__ = ("found",)

    def __init__(self, found):
        self.found = found

    def __getattr__(self, name):
        return getattr(self.found, name)

    def group(self, *groups):
        return _texts(self.found.group(*groups), self.found.string)

    def __getitem__(self, group):
        return _texts(self.found[group], self.found.string)

    def groups(self, default=None):
        return _texts(self.found.groups(default), self.found.string)

    def groupdict(self, default=None):
        return {name: _texts(text, self.found.string) for name, text in self.found.groupdict(default).items()}

    def expand(self, template):
        return _texts(self.found.expand(_template(template)), self.found.string)


_END = sys.maxsize


class Python2Pattern:
    """A compiled pattern that gives unicode text out of unicode text. Its methods name the text
    as Python 3 does (string=) and as Python 2 did too (pattern= for match and search, source=
    for findall and split)."""

    __slots__ = ("compiled", "pattern")

    def __init__(self, compiled, pattern):
        self.compiled, self.pattern = compiled, pattern

    def __getattr__(self, name):  # flags, groups, groupindex
        return getattr(self.compiled, name)

    def __repr__(self):
        return repr(self.compiled)

    def __reduce__(self):
        """Pickled as Python 2 pickled a pattern: re._compile of its text and its flags."""
        return _compile, (self.pattern, int(self.compiled.flags & ~re.ASCII))

    def match(self, string=None, pos=0, endpos=_END, pattern=None):
        string = pattern if string is None else string
        return _match(self.compiled.match(string, pos, endpos), string)

    def fullmatch(self, string, pos=0, endpos=_END):
        return _match(self.compiled.fullmatch(string, pos, endpos), string)

    def search(self, string=None, pos=0, endpos=_END, pattern=None):
        string = pattern if string is None else string
        return _match(self.compiled.search(string, pos, endpos), string)

    def finditer(self, string, pos=0, endpos=_END):
        return (_match(found, string) for found in self.compiled.finditer(string, pos, endpos))

    def findall(self, string=None, pos=0, endpos=_END, source=None):
        string = source if string is None else string
        return _texts(self.compiled.findall(string, pos, endpos), string)

    def split(self, string=None, maxsplit=0, source=None):
        string = source if string is None else string
        if _can_match_empty(self.compiled):
            return _texts(_python2_split(self.compiled, string, maxsplit), string)
        return _texts(self.compiled.split(string, maxsplit), string)

    def sub(self, repl, string, count=0):
        return self.subn(repl, string, count)[0]

    def subn(self, repl, string, count=0):
        replacement = _template(repl)
        if callable(replacement) and issubclass(type(string), Unicode):
            replace = replacement
            replacement = lambda found: replace(Python2Match(found))
        if not _can_match_empty(self.compiled):
            text, replaced = self.compiled.subn(replacement, string, count)
        else:
            replace = replacement if callable(replacement) else lambda found: found.expand(replacement)
            text, replaced = _python2_subn(self.compiled, replace, string, count)
        return _texts(text, string), replaced


def escape(pattern):
    return _texts("".join(character if character in _ALPHANUMERIC else
                          "\\000" if character == "\x00" else "\\" + character for character in pattern),
                  pattern)


def compile(pattern, flags=0):
    if isinstance(pattern, Python2Pattern):
        return pattern
    if isinstance(pattern, re.Pattern):
        return Python2Pattern(pattern, pattern.pattern)
    flags = int(flags) & ~re.LOCALE
    python3_pattern = _pattern(pattern, flags)
    if not flags & re.UNICODE:
        try:
            return Python2Pattern(re.compile(python3_pattern, flags | re.ASCII), pattern)
        except ValueError:
            pass  # the pattern asks for (?u) itself
    return Python2Pattern(re.compile(python3_pattern, flags), pattern)


def match(pattern, string, flags=0):
    return compile(pattern, flags).match(string)


def fullmatch(pattern, string, flags=0):
    return compile(pattern, flags).fullmatch(string)


def search(pattern, string, flags=0):
    return compile(pattern, flags).search(string)


def findall(pattern, string, flags=0):
    return compile(pattern, flags).findall(string)


def finditer(pattern, string, flags=0):
    return compile(pattern, flags).finditer(string)


def split(pattern, string, maxsplit=0, flags=0):
    return compile(pattern, flags).split(string, maxsplit)


def sub(pattern, repl, string, count=0, flags=0):
    return compile(pattern, flags).sub(repl, string, count)


def subn(pattern, repl, string, count=0, flags=0):
    return compile(pattern, flags).subn(repl, string, count)


class Scanner(re.Scanner):
    """re.Scanner, whose phrases have Python 2's meaning."""

    def __init__(self, lexicon, flags=0):
        flags = int(flags) & ~re.LOCALE
        super().__init__([(_pattern(phrase, flags), action) for phrase, action in lexicon],
                         flags if flags & re.UNICODE else flags | re.ASCII)


def _compile(pattern, flags):
    """What a pickle of a pattern calls, by the name that Python 2's pickle wrote."""
    return compile(pattern, flags)


RE_MODULE = types.ModuleType("re")
RE_MODULE.__dict__.update((name, value) for name, value in vars(re).items() if not name.startswith("__"))
RE_MODULE.__dict__.update(compile=compile, match=match, fullmatch=fullmatch, search=search, findall=findall,
                          finditer=finditer, split=split, sub=sub, subn=subn, escape=escape, Scanner=Scanner,
                          _compile=_compile)
