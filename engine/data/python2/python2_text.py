"""The Python 2 meaning of text in world scripts.

The engine loads this module into the embedded interpreter as "python2_text". A world script's
strings were Python 2 byte strings; here they are str whose characters are those bytes (Latin-1).
Python 2 read such bytes in the C locale: only ASCII letters have a case, only ASCII whitespace
separates words and lines end only at CR and LF, so UTF-8 text went through lower(), split() and
strip() unchanged. Its str of a float kept 12 significant digits. The functions here give str
those meanings back, and STRING_MODULE is the Python 2 module "string".
"""

import _thread
import codecs
import re
import string
import types
import weakref

WHITESPACE = "\t\n\x0b\x0c\r "
LOWERCASE = string.ascii_lowercase
UPPERCASE = string.ascii_uppercase
LETTERS = LOWERCASE + UPPERCASE

_TO_UPPER = str.maketrans(LOWERCASE, UPPERCASE)
_TO_LOWER = str.maketrans(UPPERCASE, LOWERCASE)
_SWAP_CASE = str.maketrans(LETTERS, UPPERCASE + LOWERCASE)
# Every byte beyond ASCII becomes one without case, which is what it was in the C locale.
_WITHOUT_CASE = {code: "\x00" for code in range(0x80, 0x100)}
_WORD = re.compile("[^%s]+" % re.escape(WHITESPACE))
_ASCII_LETTERS = re.compile("[A-Za-z]+")
_LINE_END = re.compile("(\r\n|\r|\n)")
_BEYOND_ASCII = re.compile("[^\x00-\x7f]")


def float_text(number):
    """str() of a float in Python 2: 12 significant digits, ".0" after a whole number that fits
    in 11 digits, the exponent form beyond."""
    text = format(number, ".12g")
    digits = text.lstrip("-")
    if not digits.isdigit():
        return text  # a fraction, an exponent form, inf or nan
    if len(digits) < 12:
        return text + ".0"
    mantissa, exponent = format(number, ".11e").split("e")
    return mantissa.rstrip("0").rstrip(".") + "e" + exponent


def has_float_text(value):
    kind = type(value)
    return issubclass(kind, float) and kind.__str__ is float.__str__


_CONTAINERS = (list, tuple, dict, set, frozenset)
# The values whose text is their repr, which Python 2 wrote otherwise than Python 3.
_SHOWN_BY_REPR = frozenset(_CONTAINERS + (range, types.FunctionType))
# A method's function: the class that defines it. python2_classes enters it here rather than in
# the function's own __dict__, which scripts see.
DEFINING_CLASSES = weakref.WeakKeyDictionary()


def _builtin_subclasses(kind):
    found = {kind}
    for subclass in kind.__subclasses__():
        if subclass.__module__ == "builtins":
            found |= _builtin_subclasses(subclass)
    return found


# Python 3's built-in classes of errors that Python 2 raised under another name.
IO_ERRORS = frozenset(_builtin_subclasses(OSError))
_RENAMED_ERRORS = {RecursionError: "RuntimeError", ModuleNotFoundError: "ImportError"}


def error_name(kind):
    """The name that Python 2 gave a class of errors: a missing file's FileNotFoundError (or any
    built-in OSError) was an IOError, a RecursionError a RuntimeError."""
    if kind in IO_ERRORS:
        return "IOError"
    return _RENAMED_ERRORS.get(kind, kind.__name__)


def _python2_type_names():
    """Python 3's built-in types that Python 2 named otherwise: range (Python 2's xrange), a
    method, a class's dict proxy and the iterators of the built-in containers."""
    iterators = {"dictionary-keyiterator": iter({}), "dictionary-valueiterator": iter({}.values()),
                 "dictionary-itemiterator": iter({}.items()), "listiterator": iter([]),
                 "listreverseiterator": reversed([]), "tupleiterator": iter(()), "setiterator": iter(set()),
                 "rangeiterator": iter(range(0)), "callable-iterator": iter(int, 0), "iterator": iter("")}
    names = {type(iterator): name for name, iterator in iterators.items()}
    names.update({type(iter(range(1 << 64))): "rangeiterator", type(iter("\xe9")): "iterator", range: "xrange",
                  types.MethodType: "instancemethod", types.MappingProxyType: "dictproxy"})
    return names


_PYTHON2_TYPE_NAMES = _python2_type_names()


def name_type(kind, name):
    """Shows a class of the runtime that scripts can meet as Python 2's built-in type of the name."""
    _PYTHON2_TYPE_NAMES[kind] = name


def type_name(kind):
    """The __name__ of a class as Python 2 gave it (see error_name for classes of errors)."""
    name = _PYTHON2_TYPE_NAMES.get(kind) if kind.__module__ == "builtins" else None
    if name is not None:
        return name
    return error_name(kind) if issubclass(kind, BaseException) else kind.__name__


def _is_builtin_type(value):
    return issubclass(type(value), type) and value.__module__ == "builtins"


def _xrange_text(numbers):
    """Python 2's repr of an xrange, whose end is the one after its last number."""
    start, step = numbers.start, numbers.step
    stop = start + len(numbers) * step
    if step != 1:
        return "xrange(%d, %d, %d)" % (start, stop, step)
    return "xrange(%d)" % stop if start == 0 else "xrange(%d, %d)" % (start, stop)


def _function_text(function):
    """Python 2's repr of a function: a function that a class statement defined, read from its
    class, was an unbound method."""
    defining = DEFINING_CLASSES.get(function)
    if defining is not None and function.__qualname__ == "%s.%s" % (defining.__qualname__, function.__name__):
        return "<unbound method %s.%s>" % (defining.__name__, function.__name__)
    return "<function %s at 0x%x>" % (function.__name__, id(function))


# The library's types whose repr Python 3 changed, each to the function that gives Python 2's
# (python2_modules enters them, a library's when a script first uses it), and the named tuples that
# the library gives where Python 2 gave plain tuples, which show as those.
LIBRARY_REPRS = {}
PLAIN_TUPLES = set()


# The containers whose text is being made, each with the thread that makes it.
_BEING_SHOWN = set()


def shown_once(value, show, placeholder):
    """show(value), the text of a container; the placeholder where the container's text is already
    being made on this thread (a container that holds itself, also through an item whose __repr__
    shows it), as Python 2 showed such a container: [...], {...}, set(...)."""
    shown = id(value), _thread.get_ident()
    if shown in _BEING_SHOWN:
        return placeholder
    _BEING_SHOWN.add(shown)
    try:
        return show(value)
    finally:
        _BEING_SHOWN.discard(shown)


# The placeholders of the built-in containers that show again inside themselves.
_PLACEHOLDERS = {list: "[...]", dict: "{...}", tuple: "(...)", set: "set(...)", frozenset: "frozenset(...)"}


def repr_text(value):
    """repr() in Python 2: a string shows each character beyond ASCII as an escape, as the byte
    it was; lists, tuples, dicts and sets show their items so ("set([1])" for a set); a built-in
    type is "<type 'int'>", a built-in class of errors "<type 'exceptions.ValueError'>"; an
    exception shows the tuple of its arguments ("ValueError('x',)"); an xrange, a function and
    the library's objects of LIBRARY_REPRS and PLAIN_TUPLES show as Python 2 showed them."""
    kind = type(value)
    if kind is str:
        return _BEYOND_ASCII.sub(_escape, repr(value))
    if kind in PLAIN_TUPLES:
        value, kind = tuple(value), tuple
    if _is_builtin_type(value):
        if issubclass(value, BaseException) and value not in _PYTHON2_TYPE_NAMES:
            return "<type 'exceptions.%s'>" % error_name(value)
        return "<type '%s'>" % type_name(value)
    if issubclass(kind, BaseException) and kind.__repr__ is BaseException.__repr__:
        return error_name(kind) + repr_text(value.args)
    if kind not in _CONTAINERS:
        if kind is range:
            return _xrange_text(value)
        if kind in LIBRARY_REPRS:
            return LIBRARY_REPRS[kind](value)
        return _function_text(value) if kind is types.FunctionType else repr(value)
    return shown_once(value, _container_text, _PLACEHOLDERS[kind])


def printed_text(value):
    """The text that the print statement (or function) writes of a value: its str(), but Python 2
    wrote a list, tuple, dict or set item by item, each item as print writes it, and entered no
    tuple among the containers being shown (one that shows again inside itself, through an item's
    __repr__, shows a level deeper than its repr)."""
    return _printed_item(value) if type(value) in _CONTAINERS else text_of(value)


def _printed_item(value):
    kind = type(value)
    if kind is tuple:
        return _container_text(value, _printed_item)
    if kind in _CONTAINERS:
        return shown_once(value, lambda container: _container_text(container, _printed_item), _PLACEHOLDERS[kind])
    return repr_text(value)


def _container_text(value, item_text=repr_text):
    kind = type(value)
    if kind is dict:
        return "{%s}" % ", ".join("%s: %s" % (item_text(key), item_text(item)) for key, item in value.items())
    items = ", ".join(item_text(item) for item in value)
    if kind is list:
        return "[%s]" % items
    if kind is tuple:
        return "(%s,)" % items if len(value) == 1 else "(%s)" % items
    return "%s([%s])" % (kind.__name__, items)


def _escape(match):
    code = ord(match.group())
    if code < 0x100:
        return "\\x%02x" % code
    return "\\u%04x" % code if code < 0x10000 else "\\U%08x" % code


def text_of(value):
    """Python 2's str() of a value; unicode text where the value's text is unicode (an error's
    one argument, what a __str__ gives), which str() encodes."""
    if has_float_text(value):
        return float_text(value)
    kind = type(value)
    if kind in _SHOWN_BY_REPR or kind in PLAIN_TUPLES or _is_builtin_type(value) or \
            (kind in LIBRARY_REPRS and kind.__str__ is object.__str__):
        return repr_text(value)
    if issubclass(kind, BaseException) and kind.__str__ is BaseException.__str__ and \
            len(value.args) == 1 and issubclass(type(value.args[0]), UNICODE_TEXT):
        return value.args[0]
    return str(value)


# The class of unicode text (python2_unicode, which imports this module, enters it).
UNICODE_TEXT = ()


def str_call(*arguments, **keywords):
    """str() as a script calls it: Python 2's text of a value, a byte string."""
    if len(arguments) == 1 and not keywords:
        value = arguments[0]
        shown = value if issubclass(type(value), UNICODE_TEXT) else text_of(value)
        return shown if type(shown) is str else byte_string_of_text(shown)
    return str(*arguments, **keywords)


def as_called(function):
    """The function that a built-in or a library function taking a function calls: str as a
    script's str() is. (str is the type itself wherever a script meets it, so a script's own
    function that calls it gets Python 3's str.)"""
    return str_call if function is str else function


def byte_string_of_text(shown):
    """The text of str() as Python 2 gave it: unicode text (a value's own, or what its __str__
    gives) encoded in the default encoding."""
    return shown.encode() if isinstance(shown, UNICODE_TEXT) else shown


# The last character of a layout of format() that gives a type, and the alignments, which
# follow a fill character.
_FORMAT_TYPES = frozenset("bcdeEfFgGnosxX%")
_ALIGNMENTS = frozenset("<>=^")


class Python2Float(float):
    """A float that formats as Python 2 did: its str, and format() with a layout that gives no
    precision and no type ("{:>16}"), keep 12 significant digits. Arithmetic on it gives plain
    floats."""

    __slots__ = ()

    def __str__(self):
        return float_text(self)

    def __format__(self, layout):
        if layout == "":
            return float_text(self)
        if layout[-1] not in _FORMAT_TYPES and "." not in (layout[2:] if layout[1:2] in _ALIGNMENTS else layout):
            layout += ".12"  # without a precision Python 3 takes as many digits as the float needs
        return float.__format__(self, layout)


class ShownValue:
    """A value as formatting shows it: "%r" shows its Python 2 repr, and "{0[1]}" and "{0.name}"
    read its items and attributes, each shown the same way (by the class's `argument`)."""

    __slots__ = ("__python2_shown__",)  # a name that no attribute of the value has

    def __init__(self, value):
        self.__python2_shown__ = value

    def __repr__(self):
        return repr_text(self.__python2_shown__)

    def __getitem__(self, key):
        return self.argument(self.__python2_shown__[key])

    def __getattr__(self, name):
        return self.argument(getattr(self.__python2_shown__, name))


class _Python2Items(ShownValue):
    """A list, tuple, dict, set, xrange, function, built-in type or object of the library that
    "%s", "%r" and "{}" show as Python 2 did (an exception with "%r")."""

    __slots__ = ()

    def __str__(self):
        shown = text_of(self.__python2_shown__)
        return shown.encode() if isinstance(shown, UNICODE_TEXT) else shown  # an error's unicode text

    def __format__(self, layout):
        return format(str(self), layout)


class _ByteStringBeyondAscii(str):
    """A byte string that "%r" and "{!r}" show with the escapes of Python 2's repr."""

    __slots__ = ()

    def __repr__(self):
        return repr_text(str.__str__(self))


# The values that formatting sees carry the names of their types, which its errors show.
Python2Float.__name__ = Python2Float.__qualname__ = "float"
_ByteStringBeyondAscii.__name__ = _ByteStringBeyondAscii.__qualname__ = "str"


def format_argument(value):
    """The value as "%s" and "{}" of Python 2 format it."""
    if has_float_text(value):
        return Python2Float(value)
    if type(value) is str and not value.isascii():
        return _ByteStringBeyondAscii(value)
    kind = type(value)
    if kind in _SHOWN_BY_REPR or kind in PLAIN_TUPLES or kind in LIBRARY_REPRS or _is_builtin_type(value) or \
            _is_shown_as_an_error(value):
        return _Python2Items(value)
    return value


def _is_shown_as_an_error(value):
    """Whether "%r" shows the value as Python 2 showed an error (ValueError('x',)): not an
    old-style instance, though its class derives from BaseException unseen, whose own special
    methods ("%d" reads its __int__) the formatting reaches."""
    kind = type(value)
    return issubclass(kind, BaseException) and kind.__repr__ is BaseException.__repr__


_Python2Items.argument = staticmethod(format_argument)


def format_operand(operand, argument=format_argument):
    """The right operand of text % operand, with each value as argument() gives it (by default
    with every float formatting as in Python 2)."""
    if type(operand) is tuple or type(operand) in PLAIN_TUPLES:
        return tuple(argument(value) for value in operand)
    if type(operand) is dict:
        return {key: argument(value) for key, value in operand.items()}
    return argument(operand)


# A conversion of text % values: %(key)#5.2o has the key, flags, width, precision and type. re
# compiles it when a template first has a "#": compiling it at once would lengthen the game's start.
_CONVERSION = r"%(\([^)]*\))?([-+ #0]*)(\*|\d+)?(?:\.(\*|\d+))?[hlL]?(.)"


def with_python2_octal(template, operand):
    """The template and operand of text % operand, with "%#o" spelt so that Python 3 writes
    Python 2's text: an octal number after a 0 (010), where Python 3 writes 0o10. A precision of
    one digit more than the number has gives the 0."""
    arguments = list(operand) if type(operand) is tuple else [operand]
    pieces, copied, position = [], 0, 0
    for found in re.finditer(_CONVERSION, template, re.DOTALL):
        key, flags, width, precision, kind = found.groups()
        if kind == "%":
            continue
        position += width == "*"
        precision_at = position if precision == "*" else None
        position += precision == "*"
        if key is None:
            value = arguments[position] if position < len(arguments) else None
            position += 1
        else:
            value = _item(operand, key[1:-1])
        if kind != "o" or "#" not in flags or type(value) not in (int, bool):
            continue
        digits = len(format(abs(value), "o")) + 1 if value else 0  # zero is "0" without the "#"
        if precision_at is not None:
            given = arguments[precision_at] if precision_at < len(arguments) else None
            if type(given) is not int:
                continue  # Python 3 refuses it as Python 2 did
            arguments[precision_at] = max(given, digits)
        elif digits:
            precision = str(max(int(precision or 0), digits))
        pieces += [template[copied:found.start()], "%", key or "", flags.replace("#", ""), width or "",
                   "." + precision if precision else "", "o"]
        copied = found.end()
    if not pieces:
        return template, operand
    pieces.append(template[copied:])
    return "".join(pieces), tuple(arguments) if type(operand) is tuple else operand


def _item(mapping, key):
    try:
        return mapping[key]
    except Exception:
        return None  # Python 3's formatting reports it


# The methods of str whose Python 2 meaning differs, as functions of the text.

def upper(text):
    return text.translate(_TO_UPPER)


def lower(text):
    return text.translate(_TO_LOWER)


def swapcase(text):
    return text.translate(_SWAP_CASE)


def capitalize(text):
    return upper(text[:1]) + lower(text[1:])


def title(text):
    return _ASCII_LETTERS.sub(lambda word: capitalize(word.group()), text)


def isalpha(text):
    return text.isascii() and text.isalpha()


def isalnum(text):
    return text.isascii() and text.isalnum()


def isdigit(text):
    return text.isascii() and text.isdigit()


def isspace(text):
    return text != "" and text.strip(WHITESPACE) == ""


def islower(text):
    return text.translate(_WITHOUT_CASE).islower()


def isupper(text):
    return text.translate(_WITHOUT_CASE).isupper()


def istitle(text):
    return text.translate(_WITHOUT_CASE).istitle()


def strip(text, characters=None):
    return text.strip(WHITESPACE if characters is None else characters)


def lstrip(text, characters=None):
    return text.lstrip(WHITESPACE if characters is None else characters)


def rstrip(text, characters=None):
    return text.rstrip(WHITESPACE if characters is None else characters)


def split(text, separator=None, maxsplit=-1):
    if separator is not None:
        return text.split(separator, maxsplit)
    words = []
    rest = text.lstrip(WHITESPACE)
    while rest:
        if len(words) == maxsplit:
            words.append(rest)  # the rest keeps its inner and trailing whitespace
            break
        word = _WORD.match(rest).group()
        words.append(word)
        rest = rest[len(word):].lstrip(WHITESPACE)
    return words


def rsplit(text, separator=None, maxsplit=-1):
    if separator is not None:
        return text.rsplit(separator, maxsplit)
    return [word[::-1] for word in reversed(split(text[::-1], None, maxsplit))]


def splitlines(text, keepends=False):
    parts = _LINE_END.split(text)
    lines = [parts[i] + (parts[i + 1] if keepends else "") for i in range(0, len(parts) - 1, 2)]
    if parts[-1]:
        lines.append(parts[-1])
    return lines


def _is_string_escape(encoding):
    """Whether the codec is Python 2's string_escape, which Python 3 keeps only as two functions."""
    return encoding.lower().replace("-", "_") == "string_escape"


def is_text_codec(encoding):
    """Whether the codec is one between bytes and text (not hex, base64, zlib or string_escape)."""
    return not _is_string_escape(encoding) and getattr(codecs.lookup(encoding), "_is_text_encoding", True)


def _between_bytes(convert, text, encoding, errors):
    """hex, base64 and zlib work on the bytes of the text (rot13 on the text itself); a result
    in bytes comes back as their text."""
    try:
        result = convert(text.encode("latin-1"), encoding, errors)
    except TypeError:
        result = convert(text, encoding, errors)
    return result.decode("latin-1") if isinstance(result, (bytes, bytearray)) else result


# The names that Python 2's codecs gave themselves in their errors, where Python 3's differ.
_PYTHON2_CODEC_NAMES = {"utf-8": "utf8", "utf-7": "utf7", "utf-16": "utf16", "utf-16-le": "utf16",
                        "utf-16-be": "utf16", "utf-32": "utf32", "utf-32-le": "utf32", "utf-32-be": "utf32"}


def encode(text, encoding="ascii", errors="strict"):
    """The characters of the text encoded (unicode text's encode()), as a byte string."""
    if is_text_codec(encoding):
        return text.encode(encoding, errors).decode("latin-1")
    return _between_bytes(codecs.encode, text, encoding, errors)


def encode_bytes(text, encoding="ascii", errors="strict"):
    """A byte string's encode(). For a codec of text Python 2 read the bytes as ASCII first, so
    a byte beyond ASCII raised UnicodeDecodeError, whatever the errors argument said."""
    if _is_string_escape(encoding):
        return codecs.escape_encode(text.encode("latin-1"))[0].decode("latin-1")
    if not text.isascii() and max(text) <= "\xff" and is_text_codec(encoding):
        text.encode("latin-1").decode("ascii")  # raises that error
    return encode(text, encoding, errors)


def decode(text, encoding="ascii", errors="strict"):
    if _is_string_escape(encoding):
        return codecs.escape_decode(text.encode("latin-1"), errors)[0].decode("latin-1")
    if not is_text_codec(encoding):
        return _between_bytes(codecs.decode, text, encoding, errors)
    try:
        return text.encode("latin-1").decode(encoding, errors)
    except UnicodeDecodeError as error:
        error.encoding = _PYTHON2_CODEC_NAMES.get(error.encoding, error.encoding)
        raise


def translate(text, table, deletechars=None):
    """Python 2's translate: a table of 256 characters (or None), then the characters to delete,
    which go first. A dict table maps as str.translate does."""
    if deletechars:
        text = text.translate({ord(character): None for character in deletechars})
    return text if table is None else text.translate(table)


def format_text(text, *arguments, **keywords):
    result = formatted(text, format_argument, arguments, keywords)
    # "{}" alone gives what the value's __str__ gave, which may be unicode text: a byte string here
    return result if type(result) is str else str.__str__(result)


def formatted(text, argument, arguments, keywords):
    """text.format(*arguments, **keywords), with each value as argument() gives it."""
    return text.format(*[argument(value) for value in arguments],
                       **{key: argument(value) for key, value in keywords.items()})


STR_METHODS = {
    "upper": upper, "lower": lower, "swapcase": swapcase, "capitalize": capitalize,
    "title": title, "isalpha": isalpha, "isalnum": isalnum, "isdigit": isdigit,
    "isspace": isspace, "islower": islower, "isupper": isupper, "istitle": istitle,
    "strip": strip, "lstrip": lstrip, "rstrip": rstrip, "split": split, "rsplit": rsplit,
    "splitlines": splitlines, "encode": encode_bytes, "decode": decode, "translate": translate,
    "format": format_text,
}


def maketrans(source, target):
    """The 256-character table of Python 2's string.maketrans."""
    if len(source) != len(target):
        raise ValueError("maketrans arguments must have same length")
    table = [chr(code) for code in range(256)]
    for before, after in zip(source, target):
        table[ord(before)] = after
    return "".join(table)


def _make_string_module():
    module = types.ModuleType("string")
    module.__dict__.update((name, value) for name, value in vars(string).items()
                           if not name.startswith("__"))
    module.__dict__.update(STR_METHODS)
    del module.format  # Python 2's string module had no format function
    module.__dict__.update(
        letters=LETTERS, lowercase=LOWERCASE, uppercase=UPPERCASE, whitespace=WHITESPACE,
        maketrans=maketrans, translate=lambda text, table, deletions="":
            translate(text, table, deletions),
        atof=float, atoi=lambda text, base=10: int(text, base),
        atol=lambda text, base=10: int(text, base),
        join=lambda words, separator=" ": separator.join(words),
        joinfields=lambda words, separator=" ": separator.join(words),
        splitfields=split,
        find=str.find, rfind=str.rfind, index=str.index, rindex=str.rindex, count=str.count,
        replace=str.replace, ljust=str.ljust, rjust=str.rjust, center=str.center,
        expandtabs=lambda text, tabsize=8: text.expandtabs(tabsize),
        zfill=lambda value, width: (value if isinstance(value, str) else repr(value)).zfill(width),
        capwords=lambda text, separator=None:
            (separator or " ").join(capitalize(word) for word in split(text, separator)),
        index_error=ValueError, atoi_error=ValueError, atof_error=ValueError, atol_error=ValueError,
    )
    return module


STRING_MODULE = _make_string_module()
