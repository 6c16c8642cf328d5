"""The built-ins that Python 3 dropped (apply, buffer, coerce, intern, reduce) or made into
iterators (filter, zip), with Python 2's meaning, for world scripts.

The engine loads this module into the embedded interpreter as "python2_dropped_builtins";
python2_builtins puts them among the built-ins of world scripts, so that they are there also where
a script uses them as values (map(apply, functions, arguments), __builtin__.reduce).
"""

import builtins
import functools
import sys

import python2_hashing as hashing
import python2_messages as messages
import python2_text as text
from python2_unicode import Unicode, unicode_text

_NO_INITIAL = object()


def reduce(function, sequence, initial=_NO_INITIAL):
    function = text.as_called(function)
    if initial is _NO_INITIAL:
        return functools.reduce(function, sequence)
    return functools.reduce(function, sequence, initial)


def apply(function, arguments=(), keywords=None):
    """function(*arguments, **keywords); arguments a sequence, keywords a dict."""
    if issubclass(type(arguments), dict) or not hasattr(arguments, "__getitem__"):
        raise TypeError("apply() arg 2 expected sequence, found %s" % text.type_name(type(arguments)))
    if keywords is not None and not issubclass(type(keywords), dict):
        raise TypeError("apply() arg 3 expected dictionary, found %s" % text.type_name(type(keywords)))
    return text.as_called(function)(*arguments, **(keywords or {}))


def intern(string):
    if issubclass(type(string), Unicode) or not issubclass(type(string), str):
        raise TypeError("intern() argument 1 must be string, not %s" % text.type_name(type(string)))
    if type(string) is not str:
        raise TypeError("can't intern subclass of string")
    return sys.intern(string)


def filter(function, items):
    """The items for which function is true (their own truth for None): a byte string or unicode
    text of the characters of a text, a tuple of a tuple's items, else a list."""
    function = text.as_called(function)
    kept = [item for item in items if (function(item) if function is not None else item)]
    kind = type(items)
    if issubclass(kind, Unicode):
        return unicode_text("".join(kept))
    if issubclass(kind, str):
        return "".join(kept)
    return tuple(kept) if issubclass(kind, tuple) else kept


def zip(*iterables):
    return list(builtins.zip(*iterables))


# The order of the kinds of numbers that coerce() converts to the later kind: int (long and bool
# among them), float, complex.
_NUMBER_KINDS = (int, float, complex)


def coerce(left, right):
    """The two numbers converted to their common kind; two values of one built-in type other than
    text and sets stay as they are, and an object's __coerce__ is asked first."""
    if type(left) is type(right) and type(left).__module__ == "builtins" and \
            not issubclass(type(left), (str, set, frozenset)):
        return left, right
    for first, second, swapped in ((left, right, False), (right, left, True)):
        method = getattr(first, "__coerce__", None)
        if method is not None:
            result = method(second)
            if result is not None and result is not NotImplemented:
                if type(result) is not tuple or len(result) != 2:
                    raise TypeError("coercion should return None or 2-tuple")
                return result[::-1] if swapped else result
    ranks = [next((rank for rank, kind in enumerate(_NUMBER_KINDS) if issubclass(type(value), kind)), None)
             for value in (left, right)]
    if None in ranks:
        raise TypeError("number coercion failed")
    highest = max(ranks)
    common = _NUMBER_KINDS[highest]
    return (left if ranks[0] == highest else common(left)), (right if ranks[1] == highest else common(right))


class Buffer(bytes):
    """buffer(object, offset, size): the bytes of a text (of unicode text, its characters as 4
    bytes each, as a wide Python 2 held them), an array or another buffer, from offset on, size
    of them (to the end for -1). Its items and slices are byte strings, its str() its bytes, and a
    library takes it where it takes a byte string. It holds the bytes that the object had when
    the buffer was made."""

    def __new__(cls, source, offset=0, size=-1):
        if not issubclass(type(offset), int) or not issubclass(type(size), int):
            raise TypeError("an integer is required")
        if offset < 0:
            raise ValueError("offset must be zero or positive")
        if size < -1:
            raise ValueError("size must be zero or positive")
        whole = _bytes_of(source)
        made = super().__new__(cls, whole[offset:] if size == -1 else whole[offset:offset + size])
        made._source, made._offset, made._size = source, offset, size
        return made

    def __str__(self):
        return self.decode("latin-1")

    def __repr__(self):
        return "<read-only buffer for 0x%x, size %d, offset %d at 0x%x>" % (
            id(self._source), self._size, self._offset, id(self))

    def __getitem__(self, key):
        return str(self)[key]

    def __setitem__(self, key, value):
        raise TypeError("buffer is read-only")

    def __iter__(self):
        return iter(str(self))

    def __add__(self, other):
        return str(self) + (str(other) if isinstance(other, Buffer) else other)

    def __mul__(self, count):
        return str(self) * count

    __rmul__ = __mul__

    def __hash__(self):
        return hashing.python2_hash(str(self))


messages.named(Buffer, "buffer", module="builtins")


def _bytes_of(source):
    if isinstance(source, Unicode):
        return str.encode(source, "utf-32-le")
    if isinstance(source, str):
        return str.encode(source, "latin-1")
    if isinstance(source, (bytes, bytearray)):
        return bytes(source)
    if hasattr(source, "tobytes"):  # an array
        return source.tobytes()
    raise TypeError("buffer object expected")
