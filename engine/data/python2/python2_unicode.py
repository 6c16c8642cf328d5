"""The unicode text of world scripts.

The engine loads this module into the embedded interpreter as "python2_unicode". Python 2 had
two kinds of text: byte strings, which here are str whose characters are the bytes (see
python2_text), and unicode text. Unicode, the unicode of world scripts, is a str that stays
unicode through what kept it so in Python 2 (+, %, *, items and slices, iteration, the methods
that give text), that isinstance tells apart from byte strings, that shows as u'...', and whose
case methods map one character to one as Python 2's did (u'\\xdf'.upper() stays u'\\xdf').
Its characters beyond ASCII are written by the print statement in UTF-8, as on a terminal.
Where a script names no encoding (str() and unicode() of text, encode(), decode()), Python 2 took
its default encoding, ASCII, which sys.setdefaultencoding changed. A byte string that meets
unicode text (+, %, format, join, the arguments of unicode text's methods) is read in a default
encoding that a script set; with ASCII, as Latin-1: Python 2 read it as ASCII and failed beyond,
and a script that worked there never relies on that.
"""

import builtins
import codecs
import copyreg
import operator

import python2_text as text


def _of(value):
    """value (a str) as Unicode."""
    return value if type(value) is Unicode else str.__new__(Unicode, value)


def _as_unicode(result):
    """A result of str's method, with its text as Unicode."""
    if isinstance(result, str):
        return _of(result)
    if isinstance(result, (list, tuple)):
        return type(result)(_as_unicode(item) for item in result)
    return result


# sys.getdefaultencoding(), as a script set it (Python 2 as the game embedded it started with
# ASCII), and the codec of text that reads a byte string meeting unicode text: None while it reads
# as Latin-1.
_default_encoding = "ascii"
_meeting_codec = None
_READ_AS_LATIN_1 = frozenset({"ascii", "latin_1", "iso8859_1"})


def default_encoding():
    return _default_encoding


def set_default_encoding(encoding):
    """sys.setdefaultencoding(); the encoding must be one that codecs know."""
    global _default_encoding, _meeting_codec
    if not isinstance(encoding, str):
        shown = "None" if encoding is None else text.type_name(type(encoding))
        raise TypeError("setdefaultencoding() argument 1 must be string, not %s" % shown)
    codec = codecs.lookup(encoding)
    _default_encoding = str.__str__(encoding)
    is_text = text.is_text_codec(encoding) and codec.name.replace("-", "_") not in _READ_AS_LATIN_1
    _meeting_codec = codec.name if is_text else None


def met(value):
    """A byte string beyond ASCII that meets unicode text, as the text it stands for: read in the
    default encoding a script set, and as Latin-1 where none is set or its bytes do not decode in
    it (Python 2 raised UnicodeDecodeError). Any other value stays as it is."""
    if _meeting_codec is None or type(value) is not str or value.isascii() or max(value) > "\xff":
        return value
    try:
        return value.encode("latin-1").decode(_meeting_codec)
    except UnicodeDecodeError:
        return value


def _met_values(values):
    return [met(value) for value in values]


def _from_bytes(value, encoding=None, errors="strict"):
    """Python 2's decoding of a byte string, in the default encoding when none is given. Text
    whose characters lie beyond the bytes (text that came from unicode through a way that gives
    str) is taken as it is."""
    if not value.isascii() and max(value) > "\xff":
        return value
    return text.decode(value, encoding or _default_encoding, errors)


class Python2UnicodeEncodeError(UnicodeEncodeError):
    """A UnicodeEncodeError whose text names the character as Python 2 did (u'\\xe9'), under
    the name UnicodeEncodeError."""

    def __str__(self):
        return super().__str__().replace(" character '", " character u'", 1)


Python2UnicodeEncodeError.__name__ = Python2UnicodeEncodeError.__qualname__ = "UnicodeEncodeError"
Python2UnicodeEncodeError.__module__ = "builtins"


class Unicode(str):
    """unicode(value) as Python 2 made it: a byte string decoded in the default encoding (or in
    the encoding given), a unicode text itself, an object's __unicode__, else its str()."""

    __slots__ = ()

    def __new__(cls, value="", encoding=None, errors=None):
        kind = type(value)  # (isinstance would read __class__ through the class's __getattribute__)
        if encoding is not None or errors is not None:
            if issubclass(kind, Unicode):
                raise TypeError("decoding Unicode is not supported")
            return str.__new__(cls, _from_bytes(value, encoding, errors or "strict"))
        if issubclass(kind, Unicode):
            return value if kind is cls else str.__new__(cls, value)
        if issubclass(kind, str):
            return str.__new__(cls, _from_bytes(value))
        convert = getattr(kind, "__unicode__", None)
        if convert is not None:
            return cls(convert(value))
        if issubclass(kind, BaseException) and kind.__str__ is BaseException.__str__:
            arguments = value.args  # the text of its one argument, as Python 2 made it
            return cls(arguments[0] if len(arguments) == 1 else arguments if arguments else "")
        shown = text.text_of(value)  # unicode text when its __str__ gives that
        return str.__new__(cls, shown if issubclass(type(shown), Unicode) else _from_bytes(shown))

    def __reduce_ex__(self, protocol):
        """Unicode text pickles as unicode text; an instance of a subclass as Python 2 pickled
        one: made anew of its class and its text, then given its attributes."""
        kind = type(self)
        if kind is Unicode:
            return unicode_text, (str(self),)
        state = getattr(self, "__dict__", None) or None
        if protocol >= 2:
            return copyreg.__newobj__, (kind, Unicode(self)), state
        return copyreg._reconstructor, (kind, Unicode, Unicode(self)), state

    def __repr__(self):
        return "u" + text.repr_text(str(self))

    def __add__(self, other):
        return _of(str.__add__(self, met(other))) if issubclass(type(other), str) else NotImplemented

    def __radd__(self, other):
        return _of(str.__add__(met(other), self)) if issubclass(type(other), str) else NotImplemented

    def __mul__(self, count):
        return _of(str.__mul__(self, count))

    __rmul__ = __mul__

    def __mod__(self, values):
        return _of(str.__mod__(self, values))

    def __rmod__(self, template):
        return _of(str.__mod__(template, self)) if issubclass(type(template), str) else NotImplemented

    def __getitem__(self, key):
        return _of(str.__getitem__(self, key))

    def __iter__(self):
        return map(_of, str.__iter__(self))

    def format(self, *arguments, **keywords):
        return _of(text.formatted(str(self), unicode_argument, arguments, keywords))

    def encode(self, encoding=None, errors="strict"):
        try:
            return text.encode(str(self), encoding or _default_encoding, errors)
        except UnicodeEncodeError as error:
            encoding, _, start, end, reason = error.args
            raise Python2UnicodeEncodeError(encoding, self, start, end, reason) from None

    def decode(self, encoding=None, errors="strict"):
        return decode_bytes(self.encode(), encoding, errors)

    def upper(self):
        return _of(str.upper(self) if self.isascii() else str.translate(self, _UPPER))

    def lower(self):
        return _of(str.lower(self) if self.isascii() else str.translate(self, _LOWER))

    def swapcase(self):
        return _of(str.swapcase(self) if self.isascii() else str.translate(self, _SWAPPED))

    def capitalize(self):
        return _of(str.translate(self[:1], _UPPER) + str.translate(self[1:], _LOWER))

    def title(self):
        letters, cased = [], False
        for character in str.__iter__(self):
            letters.append(str.translate(character, _LOWER if cased else _TITLE))
            cased = character.islower() or character.isupper() or character.istitle()
        return _of("".join(letters))


# The type shows as Python 2's did: <type 'unicode'>.
Unicode.__name__ = Unicode.__qualname__ = "unicode"
Unicode.__module__ = "builtins"


# str's methods that give text or parts of it give unicode text on unicode text.
def _keeping_unicode(name):
    method = getattr(str, name)

    def kept(self, *arguments, **keywords):
        return _as_unicode(method(self, *_met_values(arguments), **keywords))
    kept.__name__ = name
    return kept


for _name in ("center", "expandtabs", "ljust", "lstrip", "partition", "replace",
              "rjust", "rpartition", "rsplit", "rstrip", "split", "splitlines", "strip", "translate",
              "zfill"):
    setattr(Unicode, _name, _keeping_unicode(_name))


# Python 2's case mapping: each character maps to one, so the special casings that Python 3 applies
# (u'\xdf'.upper() giving 'SS', a final sigma) are left out. Where Python 3's mapping gives more
# than one character, Python 2's single one is the titlecase one (u'\u1fb3'.upper() is u'\u1fbc'),
# else the first (u'\u0130'.lower() is u'i'), else the character itself.
def _one_character(mapped, *others):
    for candidate in (mapped,) + others:
        if len(candidate) == 1:
            return candidate
    return None


def _simple_upper(character):
    return _one_character(character.upper(), character.title()) or character


def _simple_lower(character):
    lower = character.lower()
    return _one_character(lower) or lower[0]


def _simple_title(character):
    return _one_character(character.title()) or _simple_upper(character)


def _swapped(character):
    if character.isupper():
        return _simple_lower(character)
    return _simple_upper(character) if character.islower() else character


class _CaseTable(dict):
    """A table for str.translate that maps each character when it is first met."""

    def __init__(self, mapping):
        super().__init__()
        self.mapping = mapping

    def __missing__(self, code):
        mapped = self[code] = self.mapping(chr(code))
        return mapped


_UPPER = _CaseTable(_simple_upper)
_LOWER = _CaseTable(_simple_lower)
_TITLE = _CaseTable(_simple_title)
_SWAPPED = _CaseTable(_swapped)


class _ShownAsUnicode(text.ShownValue):
    """A value whose class has __unicode__, as unicode text's "%s" and "{}" show it: through
    __unicode__, as Python 2 did."""

    __slots__ = ()

    def __str__(self):
        return Unicode(self.__python2_shown__)

    def __format__(self, layout):
        value = self.__python2_shown__
        return format(Unicode(value) if type(value).__format__ is object.__format__ else value, layout)


text.UNICODE_TEXT = (Unicode,)
# The types met most often in formatting, which have no __unicode__.
_WITHOUT_UNICODE_METHOD = frozenset({Unicode, str, int, float, bool, type(None), list, tuple, dict})


def unicode_argument(value):
    """The value as "%s" and "{}" of unicode text format it."""
    kind = type(value)
    if kind not in _WITHOUT_UNICODE_METHOD and (hasattr(kind, "__unicode__") or issubclass(kind, BaseException)):
        return _ShownAsUnicode(value)  # errors had __unicode__
    if kind is str and _meeting_codec is not None and met(value) is not value:
        return _MetByteString(met(value), value)
    return text.format_argument(value)


class _MetByteString(str):
    """A byte string that unicode text formats: "%s" and "{}" give the text it stands for (see
    met), "%r" and "{!r}" Python 2's repr of its bytes."""

    __slots__ = ("byte_string",)

    def __new__(cls, shown, byte_string):
        made = str.__new__(cls, shown)
        made.byte_string = byte_string
        return made

    def __repr__(self):
        return text.repr_text(self.byte_string)


_MetByteString.__name__ = _MetByteString.__qualname__ = "str"


_ShownAsUnicode.argument = staticmethod(unicode_argument)


def unicode_text(value):
    """The unicode text of a literal u'...': its characters are already read."""
    return _of(value)


def decode_bytes(value, encoding=None, errors="strict"):
    """A byte string's decode(): unicode text, or a byte string from a codec between bytes
    ("hex", "base64", "zlib")."""
    decoded = _from_bytes(value, encoding, errors)
    return _of(decoded) if text.is_text_codec(encoding or _default_encoding) else decoded


def encode_bytes(value, encoding=None, errors="strict"):
    """A byte string's encode(): for a codec of text Python 2 read the bytes in the default
    encoding first."""
    encoding = encoding or _default_encoding
    if _default_encoding != "ascii" and not value.isascii() and text.is_text_codec(encoding):
        return text.encode(_from_bytes(value), encoding, errors)
    return text.encode_bytes(value, encoding, errors)


def join_bytes(separator, items):
    """A byte string's join, and unicode text's: unicode text when the separator or an item is
    unicode."""
    try:
        iterator = iter(items)
    except TypeError:
        raise TypeError("can only join an iterable") from None
    items = list(iterator)
    if not issubclass(type(separator), Unicode) and not any(issubclass(type(item), Unicode) for item in items):
        return str.join(separator, items)
    return _of(str.join(met(separator), _met_values(items)))


Unicode.join = join_bytes


def unichr_(code):
    if not 0 <= operator.index(code) < 0x110000:
        raise ValueError("unichr() arg not in range(0x110000) (wide Python build)")
    return _of(chr(code))


def chr_(code):
    if not 0 <= operator.index(code) < 256:
        raise ValueError("chr() arg not in range(256)")
    return chr(code)


def printed_text(value):
    """The text that the print statement writes for unicode text: its UTF-8 bytes."""
    return text.encode(str(value), "utf-8")


class _BaseStringType(type):
    def __instancecheck__(cls, value):
        return isinstance(value, str)

    def __subclasscheck__(cls, kind):
        return builtins.issubclass(kind, str)


class BaseString(metaclass=_BaseStringType):
    """basestring: what byte strings and unicode text have in common."""

    def __new__(cls, *arguments):
        raise TypeError("The basestring type cannot be instantiated")


BaseString.__name__ = BaseString.__qualname__ = "basestring"
_BaseStringType.__name__ = _BaseStringType.__qualname__ = "type"  # as type(basestring) showed
BaseString.__module__ = _BaseStringType.__module__ = "builtins"


def _without_str(kinds):
    """The types of an isinstance test with str left out, as unicode text is no str."""
    if kinds is str:
        return ()
    if isinstance(kinds, tuple):
        return tuple(_without_str(kind) for kind in kinds)
    return kinds


def is_instance(value, kinds):
    """isinstance: unicode text is not an instance of str. Unicode text is told by its type, so
    that a class's __getattribute__ sees only the reads of __class__ that Python 2 made."""
    if builtins.issubclass(type(value), Unicode):
        return builtins.isinstance(value, _without_str(kinds))
    return builtins.isinstance(value, kinds)


def is_subclass(kind, kinds):
    if builtins.issubclass(type(kind), type) and builtins.issubclass(kind, Unicode):
        return builtins.issubclass(kind, _without_str(kinds))
    return builtins.issubclass(kind, kinds)
