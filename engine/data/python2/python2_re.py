"""The module re as world scripts know it from Python 2.

The engine loads this module into the embedded interpreter as "python2_re". Without re.UNICODE
(or "(?u)" in the pattern), Python 2's \\w, \\W, \\s, \\S, \\d, \\D, \\b and \\B knew only ASCII, for
byte strings and unicode text alike, and re.LOCALE meant the C locale, which is ASCII too; Python
3 gives a str pattern the Unicode meaning. RE_MODULE compiles patterns with Python 2's meaning,
and what a pattern takes out of unicode text is unicode text, as it was. Its sub, subn and split
find matches as Python 2 did: an empty match next to the previous match does not count, and split
never splits at an empty match (Python 3.7 changed both), and escape puts a backslash before every
character but ASCII letters and digits.
"""

import re
import string as _string
import types

from python2_unicode import Unicode, unicode_text


def _texts(result, subject):
    """A result of the pattern (text, or lists and tuples of it) for the subject's kind of text."""
    if not isinstance(subject, Unicode):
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


def _match(found, subject):
    return Python2Match(found) if found is not None and isinstance(subject, Unicode) else found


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
        return _texts(self.found.expand(template), self.found.string)


class Python2Pattern:
    """A compiled pattern that gives unicode text out of unicode text."""

    __slots__ = ("compiled",)

    def __init__(self, compiled):
        self.compiled = compiled

    def __getattr__(self, name):  # pattern, flags, groups, groupindex
        return getattr(self.compiled, name)

    def __repr__(self):
        return repr(self.compiled)

    def match(self, string, *bounds):
        return _match(self.compiled.match(string, *bounds), string)

    def fullmatch(self, string, *bounds):
        return _match(self.compiled.fullmatch(string, *bounds), string)

    def search(self, string, *bounds):
        return _match(self.compiled.search(string, *bounds), string)

    def finditer(self, string, *bounds):
        return (_match(found, string) for found in self.compiled.finditer(string, *bounds))

    def findall(self, string, *bounds):
        return _texts(self.compiled.findall(string, *bounds), string)

    def split(self, string, maxsplit=0):
        if _can_match_empty(self.compiled):
            return _texts(_python2_split(self.compiled, string, maxsplit), string)
        return _texts(self.compiled.split(string, maxsplit), string)

    def sub(self, replacement, string, count=0):
        return self.subn(replacement, string, count)[0]

    def subn(self, replacement, string, count=0):
        if callable(replacement) and isinstance(string, Unicode):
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
        return Python2Pattern(pattern)
    flags = int(flags) & ~re.LOCALE
    if not flags & re.UNICODE:
        try:
            return Python2Pattern(re.compile(pattern, flags | re.ASCII))
        except ValueError:
            pass  # the pattern asks for (?u) itself
    return Python2Pattern(re.compile(pattern, flags))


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


def sub(pattern, replacement, string, count=0, flags=0):
    return compile(pattern, flags).sub(replacement, string, count)


def subn(pattern, replacement, string, count=0, flags=0):
    return compile(pattern, flags).subn(replacement, string, count)


RE_MODULE = types.ModuleType("re")
RE_MODULE.__dict__.update((name, value) for name, value in vars(re).items() if not name.startswith("__"))
RE_MODULE.__dict__.update(compile=compile, match=match, fullmatch=fullmatch, search=search, findall=findall,
                          finditer=finditer, split=split, sub=sub, subn=subn, escape=escape)
