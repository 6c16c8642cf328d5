"""The module re as world scripts know it from Python 2.

The engine loads this module into the embedded interpreter as "python2_re". Without re.UNICODE
(or "(?u)" in the pattern), Python 2's \\w, \\W, \\s, \\S, \\d, \\D, \\b and \\B knew only ASCII, for
byte strings and unicode text alike, and re.LOCALE meant the C locale, which is ASCII too; Python
3 gives a str pattern the Unicode meaning. RE_MODULE compiles patterns with Python 2's meaning,
and what a pattern takes out of unicode text is unicode text, as it was.
"""

import re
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
        return _texts(self.compiled.split(string, maxsplit), string)

    def sub(self, replacement, string, count=0):
        return self.subn(replacement, string, count)[0]

    def subn(self, replacement, string, count=0):
        if callable(replacement) and isinstance(string, Unicode):
            replace = replacement
            replacement = lambda found: replace(Python2Match(found))
        text, replaced = self.compiled.subn(replacement, string, count)
        return _texts(text, string), replaced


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
                          finditer=finditer, split=split, sub=sub, subn=subn)
