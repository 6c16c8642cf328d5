"""The module marshal as Python 2.7 wrote and read its data, for world scripts.

The engine loads this module into the embedded interpreter as "python2_marshal". Python 3's
marshal writes another format, refuses unicode text (a str of its own class here) and gives
bytes: this one writes Python 2's format (version 2 by default, 0 and 1 as asked) to byte strings
and reads it back, so that data that a Python 2 game wrote loads, and unicode text stays unicode.
A byte string of letters, digits and underscores is written as Python 2 wrote an interned one
(its identifiers and literals of such characters were), any other as one that was not.
"""

import marshal
import re
import struct

import python2_files as files
from python2_unicode import Unicode, unicode_text

VERSION = 2
_INTERNED = re.compile(r"\w*", re.ASCII)
_INT32 = range(-2 ** 31, 2 ** 31)
_INT64 = range(-2 ** 63, 2 ** 63)


class _Writer:
    def __init__(self, version):
        self.version = version
        self.parts = []
        self.interned = {}  # text -> its number among the interned strings written

    def write(self, value):
        kind, add = type(value), self.parts.append
        if value is None or value is StopIteration or value is Ellipsis or kind is bool:
            add({None: "N", StopIteration: "S", Ellipsis: ".", True: "T", False: "F"}[value])
        elif kind is int:
            self.write_int(value)
        elif kind is float:
            add("g" + _latin(struct.pack("<d", value)) if self.version > 1 else "f" + _float_text(value))
        elif kind is complex:
            if self.version > 1:
                add("y" + _latin(struct.pack("<dd", value.real, value.imag)))
            else:
                add("x" + _float_text(value.real) + _float_text(value.imag))
        elif kind is str:
            self.write_string(value)
        elif kind is Unicode:
            data = _latin(str.encode(value, "utf-8", "surrogatepass"))
            add("u" + _latin(struct.pack("<i", len(data))) + data)
        elif kind in (tuple, list, set, frozenset):
            add({tuple: "(", list: "[", set: "<", frozenset: ">"}[kind] + _latin(struct.pack("<i", len(value))))
            for item in value:
                self.write(item)
        elif kind is dict:
            add("{")
            for key, item in value.items():
                self.write(key)
                self.write(item)
            add("0")
        elif issubclass(kind, (str, bytes)) and not issubclass(kind, Unicode):
            data = value if issubclass(kind, str) else _latin(value)  # a buffer, or any other kind of bytes
            add("s" + _latin(struct.pack("<i", len(data))) + data)
        else:
            raise ValueError("unmarshallable object")

    def write_int(self, value):
        if value in _INT32:
            self.parts.append("i" + _latin(struct.pack("<i", value)))
        elif value in _INT64:
            self.parts.append("I" + _latin(struct.pack("<q", value)))
        else:  # a long: its digits of 15 bits, the lowest first
            magnitude, digits = abs(value), []
            while magnitude:
                digits.append(magnitude & 0x7FFF)
                magnitude >>= 15
            count = len(digits) if value > 0 else -len(digits)
            self.parts.append("l" + _latin(struct.pack("<i%dH" % len(digits), count, *digits)))

    def write_string(self, value):
        if self.version > 0 and _INTERNED.fullmatch(value):
            number = self.interned.get(value)
            if number is not None:
                self.parts.append("R" + _latin(struct.pack("<i", number)))
                return
            self.interned[value] = len(self.interned)
            code = "t"
        else:
            code = "s"
        self.parts.append(code + _latin(struct.pack("<i", len(value))) + value)


def _latin(data):
    return data.decode("latin-1")


def _float_text(value):
    text = "%.17g" % value
    return chr(len(text)) + text


class _Reader:
    def __init__(self, data):
        self.data, self.position, self.interned = data, 0, []

    def take(self, count):
        end = self.position + count
        if end > len(self.data):
            raise EOFError("EOF read where object expected")
        part, self.position = self.data[self.position:end], end
        return part

    def number(self, layout):
        return struct.unpack(layout, self.take(struct.calcsize(layout)).encode("latin-1"))[0]

    def read(self):
        code = self.take(1)
        constant = {"N": None, "T": True, "F": False, "S": StopIteration, ".": Ellipsis}
        if code in constant:
            return constant[code]
        if code == "i":
            return self.number("<i")
        if code == "I":
            return self.number("<q")
        if code == "l":
            count = self.number("<i")
            value = 0
            for shift in range(0, 15 * abs(count), 15):
                value |= self.number("<H") << shift
            return value if count >= 0 else -value
        if code in "fg":
            return float(self.take(ord(self.take(1)))) if code == "f" else self.number("<d")
        if code in "xy":
            if code == "y":
                return complex(self.number("<d"), self.number("<d"))
            return complex(float(self.take(ord(self.take(1)))), float(self.take(ord(self.take(1)))))
        if code in "st":
            text = self.take(self.number("<i"))
            if code == "t":
                self.interned.append(text)
            return text
        if code == "R":
            number = self.number("<i")
            if not 0 <= number < len(self.interned):
                raise ValueError("bad marshal data (string ref out of range)")
            return self.interned[number]
        if code == "u":
            return unicode_text(self.take(self.number("<i")).encode("latin-1").decode("utf-8", "surrogatepass"))
        if code in "([<>":
            items = [self.read() for _ in range(self.number("<i"))]
            return {"(": tuple, "[": list, "<": set, ">": frozenset}[code](items)
        if code == "{":
            items = {}
            while self.data[self.position:self.position + 1] not in ("0", ""):
                key = self.read()
                items[key] = self.read()
            self.take(1)
            return items
        if code == "c":
            raise EOFError("EOF read where object expected")  # code of Python 2's, which runs nowhere here
        raise ValueError("bad marshal data (unknown type code)")


def dumps(value, version=VERSION):
    writer = _Writer(version)
    writer.write(value)
    return "".join(writer.parts)


def loads(data):
    if isinstance(data, (bytes, bytearray)):  # a buffer
        data = data.decode("latin-1")
    return _Reader(data).read()


def dump(value, file, version=VERSION):
    if not isinstance(file, files.File):
        raise TypeError("marshal.dump() 2nd arg must be file")
    file.write(dumps(value, version))


def load(file):
    """The value written at the file's position; the file goes on after it."""
    if not isinstance(file, files.File):
        raise TypeError("marshal.load() arg must be file")
    start = file.tell()
    reader = _Reader(file.read())
    value = reader.read()
    file.seek(start + reader.position)
    return value


LIBRARIES = {"marshal": lambda: (marshal, dict(dumps=dumps, loads=loads, dump=dump, load=load, version=VERSION))}
